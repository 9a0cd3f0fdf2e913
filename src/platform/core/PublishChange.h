#pragma once

#include <functional>
#include <utility>

// The setter of every observable model: stores `value` in `field` and emits
// `signal` on `model` only when that changes it, so nothing repaints or
// saves for a value it already had. Returns whether it changed.
//
//     void setLift(double lift) { publishChange(*this, &TongueState::changed, lift_, lift); }
template <class Model, class Signal, class T, class U>
bool publishChange(Model& model, Signal signal, T& field, U&& value)
{
    if (field == value)
        return false;
    field = std::forward<U>(value);
    std::invoke(signal, model);
    return true;
}
