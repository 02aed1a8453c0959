#pragma once

#include <QString>
#include <functional>

// Shows a finished error report to the user and returns when the user has closed it. The error
// dialog registers itself at start-up; without a presenter a report is only written to "error.log".
using ErrorPresenter = std::function<void(const QString& reportText)>;

// An empty function removes the presenter.
void SetErrorPresenter(ErrorPresenter presenter);
const ErrorPresenter& CurrentErrorPresenter();
