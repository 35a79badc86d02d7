// The requests a program's models make, kept in the order made until the dispatcher takes them
// after the event (EventDispatcher::SetRequestSource). Models that share one queue keep one order
// between them: a confirmation of one model comes before the error of another that followed it.
#pragma once

#include <utility>

#include "ui/requests.h"

namespace sentavo::ui {

class RequestQueue {
 public:
  // Built in place: a request is never moved as a whole variant.
  template <class R>
  void Push(R request) {
    requests_.emplace_back(std::in_place_type<R>, std::move(request));
  }
  // The requests made since the last call, in order.
  Requests Take() { return std::exchange(requests_, {}); }

 private:
  Requests requests_;
};

}  // namespace sentavo::ui
