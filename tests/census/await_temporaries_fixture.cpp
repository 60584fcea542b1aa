// Shapes for await_temporaries.py --fixture: the lines that end in "found"
// build a temporary that GCC 12 destroys twice; the others do not.
engine::Routine GadgetPawnFactory::ModelRoutine(int64_t gadgetIndex, Callback callback, Parent parent) {
  const float scale = resource->MESH_SCALE;
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      AssetNameOf(resource->MESH_ASSETKEY),
      [callback, scale](engine::GameObject* made) {  // found
        // The new scale multiplies the one the object already has: a local scale of 2 with a
        // MESH_SCALE of 0.5 ends at 1.
        if (made) made->transform()->SetLocalScale(made->transform()->localScale() * scale);
        // Outside the null test for the scaling, so a callback that is set also hears of a null
        // object.
        if (callback) callback(made);
      },
      parent.Get(), false, false);
  auto scaled = [callback, scale](engine::GameObject* made) { callback(made); };
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(name, std::move(scaled), parent.Get());
}

engine::Routine Shapes::Copying() {
  co_await Load(name, [self](Sprite* s) { self->Show(s); });  // found
  co_await Load(name, [=](Sprite* s) { Show(s); });  // found
  co_await Load(name, [cb = std::move(cb)](Sprite* s) { cb(s); });  // found
  // One copied capture is enough: count makes this a match, while [&made] alone is among the kept
  // shapes.
  co_await Load(name, [&made, count](Sprite* s) { made = s; });  // found
  // [*this] copies the whole object into the closure; [this] copies only a pointer and is kept.
  co_await Load(name, [*this](Sprite* s) { Show(s); });  // found
  co_await Load(name, std::function<void(Sprite*)>([tab](Sprite* s) { tab->Set(s); }));  // found
  co_await Load(Wrap([self] { return self; }));  // found
  if (self) co_await Load(name, [self](Sprite* s) { self->Show(s); });  // found
  auto loaded = co_await LoadAll(names, [self](Sprite* s) { self->Show(s); });  // found
  co_return co_await Load(name, [self](Sprite* s) { self->Show(s); });  // found
  // The lambda is no argument of the awaited call, but it belongs to the same full expression and
  // so lives across the suspension.
  const bool ok = co_await Load(name) && Check([self] { return !!self; });  // found
  co_await Load(name), Note([self] { return !!self; });  // found
  while (!co_await Poll([self] { return !!self; })) {  // found
  }
  // One await can hold several matches, each marked on the line where its own lambda starts.
  co_await LoadTwo(name,
                   [self](Sprite* s) { self->Show(s); },  // found
                   [self](Sprite* s) { self->Hide(s); });  // found
}

engine::Routine Shapes::Braced() {
  co_await camera->Init(cVirtualCamData{});  // found
  co_await CreatePlayerPawn(slot, uid, {0, 0, 0}, std::move(ready));  // found
  co_await p.CheckDownloadPatch({});  // found
  co_await UIManager::OpenWindowAsync<UIPanel_Main>(engine::AnyList{engine::Any(1)});  // found
  // The lambda captures only by reference, so the match comes from the braced WaitUntil around it.
  co_await WaitUntil{[&] { return ready; }};  // found
  co_await AsyncOperationAwaiter{std::move(operation)};  // found
}

engine::Routine Shapes::Kept() {
  co_await engine::NextFrame{};
  co_await engine::WaitForSeconds{0.25f};
  co_await WaitForSecondsRealtime{seconds};
  co_await engine::WaitForEndOfFrame{};
  // A braced scalar has no destructor to run, so the braces alone must not count.
  co_await s->LoadWorld(int64_t{9100});
  co_await Load(name, [&made](Sprite* s) { made = s; });
  co_await Load(name, [this](Sprite* s) { Show(s); });
  co_await Load(name, [&](Sprite* s) { Show(s); });
  co_await Load(name, [](Sprite* s) { Drop(s); });
  co_await Load(name, [&, this](Sprite* s) { Show(s); });
  co_await Load(names[index], std::move(show));
  co_await cam->Init(std::nullopt);
  // Brackets, braces and co_await inside a string with escaped quotes, or in a trailing comment,
  // are not code.
  co_await Load("[self] { \"co_await\" }", std::move(show));  // a lambda in a string: [self] {}
  /* co_await Load(name, [self] {}); */
  engine::AnyList args{engine::Any(index), engine::Any(done)};
  // The list is a named local built in an earlier statement, unlike the braced AnyList in Braced.
  co_await GameServices::Windows().OpenWindowAsync(kWindow, std::move(args));
  Note([self] { return !!self; });
  // The condition's temporaries are gone before the body runs, so the await inside does not reach
  // this lambda.
  if (Check([self] { return !!self; })) {
    co_await engine::NextFrame{};
  }
  // The await sits in the lambda's own body; the outer statement that holds the closure never
  // suspends.
  StartRoutine([self]() -> engine::Routine {
    co_await engine::NextFrame{};
    self->Done();
  }());
  const int sum = values[1] + 2;
  // The quote in 1'000 is a digit separator: read as the start of a character literal, it would
  // hide the rest of the line.
  co_await Load(name, std::move(show), Count{1'000});  // found
}

struct Awaiter {
  // Here co_await is part of an operator's name, so the braced return value is not an awaited
  // temporary.
  AsyncOperationAwaiter operator co_await() const { return AsyncOperationAwaiter{op_}; }
};
