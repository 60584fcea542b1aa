/*
 * Describes the components' settable fields and enters the types in the component registry, where
 * they are found by name.
 */
#include "shell/ShellComponents.h"

#include "engine/content/DescribedComponent.h"
#include "shell/CustomLOD.h"
#include "shell/CutSceneEventTrigger.h"
#include "shell/SampleUseUpdateManager.h"

namespace VORN {

// Only settings are described; IgnoreRootMotionEditor fills _initPos and _bipTransform itself.
BOOST_DESCRIBE_STRUCT(CutSceneEventTrigger, (), (_cutSceneEnableTriggerType, _cutSceneDisableTriggerType))
BOOST_DESCRIBE_STRUCT(IgnoreRootMotionEditor, (), (_isBipRootFix))

void RegisterShellComponents() {
  RegisterCustomLODComponents();
  // A name already known is skipped, so a repeated call registers nothing twice.
  if (!engine::ComponentRegistry::Find("CutSceneEventTrigger"))
    engine::ComponentRegistry::Register<CutSceneEventTrigger>();
  if (!engine::ComponentRegistry::Find("IgnoreRootMotionEditor"))
    engine::ComponentRegistry::Register<IgnoreRootMotionEditor>();
}

}  // namespace VORN
