/*
 * Holds the process's single error presenter in a function-local static, which the setter replaces
 * and the getter hands out by reference.
 */
#include "core/ErrorPresenter.h"

#include <utility>

namespace {

ErrorPresenter& Registered()
{
    static ErrorPresenter presenter;
    return presenter;
}

}  // namespace

void SetErrorPresenter(ErrorPresenter presenter)
{
    Registered() = std::move(presenter);
}

const ErrorPresenter& CurrentErrorPresenter()
{
    return Registered();
}
