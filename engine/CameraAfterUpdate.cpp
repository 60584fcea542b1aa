#include "engine/CameraAfterUpdate.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {

struct ListenerList {
  CameraAfterUpdate::Listener* head = nullptr;
  CameraAfterUpdate::Listener* tail = nullptr;
  size_t count = 0;
  // The pass: the next listener to call, and the last one it calls (those
  // added after the pass began wait for the next frame).
  CameraAfterUpdate::Listener* cursor = nullptr;
  CameraAfterUpdate::Listener* last = nullptr;
  bool running = false;
};

ListenerList& Listeners() {
  static ListenerList list;
  return list;
}

}  // namespace

CameraAfterUpdate::Listener::~Listener() { CameraAfterUpdate::Remove(this); }

void CameraAfterUpdate::Add(Listener* listener) {
  if (!listener || listener->linked_) return;
  ListenerList& l = Listeners();
  listener->prev_ = l.tail;
  listener->next_ = nullptr;
  if (l.tail) {
    l.tail->next_ = listener;
  } else {
    l.head = listener;
  }
  l.tail = listener;
  listener->linked_ = true;
  ++l.count;
}

void CameraAfterUpdate::Remove(Listener* listener) {
  if (!listener || !listener->linked_) return;
  ListenerList& l = Listeners();
  if (l.running) {
    if (l.cursor == listener) l.cursor = listener->next_;
    if (l.last == listener) {
      // The pass ends where the removed one stood: at its predecessor, or at
      // once when the cursor is already past it.
      l.last = listener->prev_;
      if (!l.last) l.cursor = nullptr;
    }
  }
  if (listener->prev_) {
    listener->prev_->next_ = listener->next_;
  } else {
    l.head = listener->next_;
  }
  if (listener->next_) {
    listener->next_->prev_ = listener->prev_;
  } else {
    l.tail = listener->prev_;
  }
  listener->prev_ = listener->next_ = nullptr;
  listener->linked_ = false;
  --l.count;
}

size_t CameraAfterUpdate::Count() { return Listeners().count; }

void CameraAfterUpdate::Run() {
  ListenerList& l = Listeners();
  if (l.running || !l.head) return;
  l.running = true;
  l.cursor = l.head;
  l.last = l.tail;
  while (l.cursor) {
    Listener* current = l.cursor;
    const bool final = current == l.last;
    l.cursor = current->next_;
    try {
      current->OnCameraAfterUpdate();
    } catch (const std::exception& e) {
      Log::Exception(std::string("camera after-update: ") + e.what());
    }
    if (final || !l.last) break;
  }
  l.cursor = l.last = nullptr;
  l.running = false;
}

void CameraAfterUpdate::Clear() {
  ListenerList& l = Listeners();
  while (l.head) Remove(l.head);
}

}  // namespace engine
