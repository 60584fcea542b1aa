#pragma once
// Thin wrappers over the engine's widgets. Most add nothing; UIImage lets go
// of its sprite when destroyed, UITextTMP takes the chosen font and
// UIParticle keeps its renderer.
#include "engine/ParticleSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIControl.h"

namespace Arvelin {

// An invisible touch area: a graphic that draws nothing.
class UIBlank : public engine::Graphic {
  VORN_ENGINE_TYPE(UIBlank, engine::Graphic)
};

class UIImage : public engine::Image {
  VORN_ENGINE_TYPE(UIImage, engine::Image)

 protected:
  void OnDestroy() override {
    SetSprite(nullptr);
    SetOverrideSprite(nullptr);
    engine::Image::OnDestroy();
  }
};

class UIRawImage : public engine::RawImage {
  VORN_ENGINE_TYPE(UIRawImage, engine::RawImage)
};
class UIText : public engine::Text {
  VORN_ENGINE_TYPE(UIText, engine::Text)
};

class UITextTMP : public engine::Text {
  VORN_ENGINE_TYPE(UITextTMP, engine::Text)

 public:
  bool IsKeepFontAsset() const { return _isKeepFontAsset; }
  void SetIsKeepFontAsset(bool keep) { _isKeepFontAsset = keep; }

 protected:
  void Awake() override {
    engine::Text::Awake();
    engine::Font* chosen = UIControl::curFontAsset.Get();
    if (!_isKeepFontAsset && chosen && chosen != font()) SetFont(chosen);
  }

 private:
  bool _isKeepFontAsset = false;
};

class UIMask : public engine::Mask {
  VORN_ENGINE_TYPE(UIMask, engine::Mask)
};
// A particle effect shown inside the UI: it keeps its renderer from its
// creation on, and shows by (de)activating its object when that differs.
class UIParticle : public engine::Graphic {
  VORN_ENGINE_TYPE(UIParticle, engine::Graphic)

 public:
  engine::ParticleSystemRenderer* particleSystemRenderer() const { return _particleSystemRenderer.Get(); }
  void Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  }
  void Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  }

 protected:
  void Awake() override {
    engine::Graphic::Awake();
    _particleSystemRenderer = GetComponent<engine::ParticleSystemRenderer>();
  }

 private:
  engine::Ref<engine::ParticleSystemRenderer> _particleSystemRenderer;
};

class UIScrollRect : public engine::ScrollRect {
  VORN_ENGINE_TYPE(UIScrollRect, engine::ScrollRect)
};
class UIDropdown : public engine::Dropdown {
  VORN_ENGINE_TYPE(UIDropdown, engine::Dropdown)
};
// The rich-text drop-down; the headless engine draws one kind of text, so
// it is the plain drop-down under its own name.
class UIDropdownTMP : public engine::Dropdown {
  VORN_ENGINE_TYPE(UIDropdownTMP, engine::Dropdown)
};
// The rich-text input: the engine's field as it is (no typing rules of UIInputField).
class UIInputFieldTMP : public engine::InputField {
  VORN_ENGINE_TYPE(UIInputFieldTMP, engine::InputField)
};
class UIScrollbar : public engine::Scrollbar {
  VORN_ENGINE_TYPE(UIScrollbar, engine::Scrollbar)
};
class UISlider : public engine::Slider {
  VORN_ENGINE_TYPE(UISlider, engine::Slider)
};

}  // namespace Arvelin
