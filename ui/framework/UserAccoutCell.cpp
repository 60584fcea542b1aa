/*
 * Fills a list cell from the row data handed to Setup and passes that same data to the selection
 * action when the button is clicked.
 */
#include "ui/framework/UserAccoutCell.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"

namespace VORN::StressTest {

namespace stress_cell_types {
VORN_REGISTER_TYPE(UserAccoutCell)
}  // namespace stress_cell_types

void UserAccoutCell::DeclareFields(engine::WidgetFields<UserAccoutCell>& f) {
  f.Field("_txtAccount", &UserAccoutCell::_txtAccount);
  f.Field("_btnSelect", &UserAccoutCell::_btnSelect);
}

void UserAccoutCell::Awake() {
  Arvelin::UISlot::Awake();
  // The listener holds a Ref and tests it, so a click after the cell is gone does nothing. It
  // reads the data at click time, so one listener serves every later Setup.
  engine::Ref<UserAccoutCell> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (self && self->_data && self->_onSelected) self->_onSelected(self->_data);
    });
}

void UserAccoutCell::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _data = Extensions::ParseParameter<std::shared_ptr<cData>>(args_, index, nullptr);
  _onSelected = Extensions::ParseParameter<OnSelected>(args_, index, nullptr);
  // Without data the old text and height stay, but clicks report nothing.
  if (!_data) return;
  if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) {
    engine::Vector2 size = rect->sizeDelta();
    size.y = _data->size;
    rect->SetSizeDelta(size);
  }
  if (Arvelin::UITextTMP* label = _txtAccount.Get()) label->SetText(_data->accountID + " : " + _data->desc);
}

}  // namespace VORN::StressTest
