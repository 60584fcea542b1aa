#pragma once
// The quest windows the boot registers: the model and the field screen open
// them by class name.
namespace VORN {

void RegisterQuestScreenTemplates();

}  // namespace VORN
