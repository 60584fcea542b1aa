#pragma once
// Push streams: an Observable is a recipe that, when subscribed, wires an
// observer to a source and returns the handle that undoes it. Delivery is
// synchronous on the caller's thread; an exception thrown by an observer
// propagates to whoever published the value.
#include <functional>
#include <optional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "rx/Disposable.h"

namespace rx {

template <class T>
struct Observer {
  std::function<void(const T&)> onNext;
  std::function<void()> onCompleted;

  void Next(const T& v) const {
    if (onNext) onNext(v);
  }
  void Completed() const {
    if (onCompleted) onCompleted();
  }
};

template <class T>
class Observable;

namespace detail {

// Lets an operator end its upstream subscription from inside a callback that
// may arrive before Subscribe has even returned the upstream handle.
struct Upstream {
  Disposable handle;
  bool done = false;
  void Set(Disposable d) {
    handle = std::move(d);
    if (done) handle.Dispose();
  }
  void Finish() {
    done = true;
    handle.Dispose();
  }
};

template <class P>
struct PointerTraits : std::false_type {};
template <class E>
struct PointerTraits<std::shared_ptr<E>> : std::true_type {
  using element = E;
};

}  // namespace detail

template <class T>
class Observable {
 public:
  using value_type = T;
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  Observable() = default;  // never emits
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  Disposable Subscribe(Observer<T> observer) const {
    if (!subscribe_) return {};
    return subscribe_(std::move(observer));
  }
  Disposable Subscribe(std::function<void(const T&)> onNext,
                       std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  Observable<T> Where(std::function<bool(const T&)> predicate) const {
    auto source = *this;
    return Observable<T>([source, predicate](Observer<T> o) {
      return source.Subscribe(
          [o, predicate](const T& v) {
            if (predicate(v)) o.Next(v);
          },
          [o] { o.Completed(); });
    });
  }

  template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
  Observable<U> Select(F selector) const {
    auto source = *this;
    return Observable<U>([source, selector](Observer<U> o) {
      return source.Subscribe([o, selector](const T& v) { o.Next(selector(v)); },
                              [o] { o.Completed(); });
    });
  }

  // For streams of shared objects: the elements that are a U, as U.
  template <class U>
  Observable<std::shared_ptr<U>> OfType() const {
    static_assert(detail::PointerTraits<T>::value, "OfType needs a stream of shared_ptr");
    auto source = *this;
    return Observable<std::shared_ptr<U>>([source](Observer<std::shared_ptr<U>> o) {
      return source.Subscribe(
          [o](const T& v) {
            if (auto u = std::dynamic_pointer_cast<U>(v)) o.Next(u);
          },
          [o] { o.Completed(); });
    });
  }

  // Like OfType, but an element of another type is an error (std::bad_cast
  // thrown to the publisher), as the original cast operator does. Null passes.
  template <class U>
  Observable<std::shared_ptr<U>> Cast() const {
    static_assert(detail::PointerTraits<T>::value, "Cast needs a stream of shared_ptr");
    auto source = *this;
    return Observable<std::shared_ptr<U>>([source](Observer<std::shared_ptr<U>> o) {
      return source.Subscribe(
          [o](const T& v) {
            auto u = std::dynamic_pointer_cast<U>(v);
            if (v && !u) throw std::bad_cast();
            o.Next(u);
          },
          [o] { o.Completed(); });
    });
  }

  // The first `count` values, then completion and the end of the upstream.
  Observable<T> Take(int count) const {
    auto source = *this;
    return Observable<T>([source, count](Observer<T> o) {
      if (count <= 0) {
        o.Completed();
        return Disposable{};
      }
      auto up = std::make_shared<detail::Upstream>();
      auto left = std::make_shared<int>(count);
      up->Set(source.Subscribe(
          [o, up, left](const T& v) {
            if (up->done) return;
            if (--*left == 0) {
              up->Finish();
              o.Next(v);
              o.Completed();
            } else {
              o.Next(v);
            }
          },
          [o, up] {
            if (up->done) return;
            up->done = true;
            o.Completed();
          }));
      return Disposable::Create([up] { up->Finish(); });
    });
  }

  Observable<T> First() const { return Take(1); }

  Observable<T> Skip(int count) const {
    auto source = *this;
    return Observable<T>([source, count](Observer<T> o) {
      auto left = std::make_shared<int>(count);
      return source.Subscribe(
          [o, left](const T& v) {
            if (*left > 0) {
              --*left;
              return;
            }
            o.Next(v);
          },
          [o] { o.Completed(); });
    });
  }

  Observable<T> DistinctUntilChanged() const {
    auto source = *this;
    return Observable<T>([source](Observer<T> o) {
      auto last = std::make_shared<std::optional<T>>();
      return source.Subscribe(
          [o, last](const T& v) {
            if (*last && **last == v) return;
            *last = v;
            o.Next(v);
          },
          [o] { o.Completed(); });
    });
  }

  // Runs `action` for each value before passing it on.
  Observable<T> Do(std::function<void(const T&)> action) const {
    auto source = *this;
    return Observable<T>([source, action](Observer<T> o) {
      return source.Subscribe(
          [o, action](const T& v) {
            action(v);
            o.Next(v);
          },
          [o] { o.Completed(); });
    });
  }

 private:
  SubscribeFn subscribe_;
};

}  // namespace rx
