#pragma once
// A cell of the stress-test account list, a test screen that no window of
// the client opens: the account id and its description on one line, sized
// by its row, and a click reports the row as the list's selection.
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN::StressTest {

class UserAccoutCell : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UserAccoutCell, Arvelin::UISlot)

 public:
  struct cData {
    std::string accountID;
    std::string desc;
    float size = 0.0f;  // the cell's height in the list
  };
  using OnSelected = std::function<void(const std::shared_ptr<cData>&)>;

  static void DeclareFields(engine::WidgetFields<UserAccoutCell>& f);
  // [cData, selection action].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtAccount;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cData> _data;
  OnSelected _onSelected;
};

}  // namespace VORN::StressTest
