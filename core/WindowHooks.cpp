/*
 * Holds one registered pointer per hook interface, null until a window registers; the objects are
 * not owned here.
 */
#include "core/MainWindowHooks.h"
#include "core/ResultWindowHooks.h"

namespace {

template <class Hooks>
Hooks*& Slot()
{
    static Hooks* registered = nullptr;
    return registered;
}

// Clears the slot only for the hooks still registered, so an old window that unregisters late
// cannot remove its successor.
template <class Hooks>
void Release(Hooks* hooks)
{
    if (Slot<Hooks>() == hooks)
        Slot<Hooks>() = nullptr;
}

}  // namespace

namespace ResultWindow {

void Register(ResultWindowHooks* hooks)
{
    Slot<ResultWindowHooks>() = hooks;
}

void Unregister(ResultWindowHooks* hooks)
{
    Release(hooks);
}

ResultWindowHooks* Hooks()
{
    return Slot<ResultWindowHooks>();
}

}  // namespace ResultWindow

namespace MainWindow {

void Register(MainWindowHooks* hooks)
{
    Slot<MainWindowHooks>() = hooks;
}

void Unregister(MainWindowHooks* hooks)
{
    Release(hooks);
}

MainWindowHooks* Hooks()
{
    return Slot<MainWindowHooks>();
}

}  // namespace MainWindow
