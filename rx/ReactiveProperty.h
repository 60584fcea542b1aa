/*
 * Pairs a stored value with a Subject: the setters write the value first and then publish it, so a
 * handler reading Value() sees the new one. Stream views share the alive flag, which the
 * destructor clears.
 */
#pragma once
// A value that publishes its changes. A new subscriber gets the current value
// at once; after that only values that differ from the previous one.
#include <utility>

#include "rx/Subject.h"

namespace rx {

template <class T>
class ReactiveProperty {
 public:
  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

  const T& Value() const { return value_; }
  void SetValue(T value) {
    // A float NaN never equals itself, so setting it twice publishes twice.
    if (value_ == value) return;
    value_ = std::move(value);
    subject_.OnNext(value_);
  }
  void SetValueAndForceNotify(T value) {
    value_ = std::move(value);
    subject_.OnNext(value_);
  }

  Disposable Subscribe(Observer<T> observer) {
    auto copy = observer;
    auto d = subject_.Subscribe(std::move(observer));
    // Replayed after registering, so a value set from inside this call reaches the new observer
    // too.
    copy.Next(value_);
    return d;
  }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  Observable<T> AsObservable() {
    auto stream = subject_.AsObservable();
    auto* self = this;
    auto alive = alive_;
    return Observable<T>([stream, self, alive](Observer<T> o) -> Disposable {
      // A view may outlive the property, and self is a bare pointer, so the flag is tested before
      // self is read.
      if (!*alive) return {};
      auto copy = o;
      auto d = stream.Subscribe(std::move(o));
      copy.Next(self->value_);
      return d;
    });
  }

  ~ReactiveProperty() { *alive_ = false; }

 private:
  T value_{};
  Subject<T> subject_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using BoolReactiveProperty = ReactiveProperty<bool>;
using IntReactiveProperty = ReactiveProperty<int>;
using FloatReactiveProperty = ReactiveProperty<float>;

}  // namespace rx
