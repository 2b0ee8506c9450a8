/*
 * Holds a read's result or its waiting callback, whichever comes first, until the other one
 * arrives.
 */
#include "game/services/CloudPlatform.h"

namespace tarnvale {

void CloudPendingRead::onDone(CloudReadDone then) {
  if (result_) {
    if (then) then(*result_);
    return;
  }
  then_ = std::move(then);
}

void CloudPendingRead::finish(const CloudRead& read) {
  result_ = read;
  if (auto then = std::move(then_)) then(*result_);
}

}  // namespace tarnvale
