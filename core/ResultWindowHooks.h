#pragma once

#include <QString>
#include <QStringList>

// What the core needs of the result window. The window registers its hooks when it loads and
// unregisters them when it unloads; until then the core sees no result window.
class ResultWindowHooks {
public:
    virtual ~ResultWindowHooks() = default;
    virtual bool isLoaded() const = 0;
    // The caption of the label that shows the last error of a search.
    virtual void setErrorLabel(const QString& text) = 0;
    // The texts of the status bar's panes 0 to 3; empty while the window has not set up its bars.
    virtual QStringList statusPanes() const = 0;
};

namespace ResultWindow {

void Register(ResultWindowHooks* hooks);
// Only the registered hooks unregister themselves; anything else is ignored.
void Unregister(ResultWindowHooks* hooks);
// The registered hooks, nullptr when none.
ResultWindowHooks* Hooks();

}  // namespace ResultWindow
