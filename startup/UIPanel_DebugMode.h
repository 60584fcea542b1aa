#pragma once
// The developer panel's test-login switch, which the sign-in screens read.
// Only a developer build can turn it on; elsewhere it is always off.
namespace VORN {

class UIPanel_DebugMode {
 public:
#if VORN_DEVELOPER_BUILD
  static inline bool UseTestLogin = false;
#else
  static constexpr bool UseTestLogin = false;
#endif
};

}  // namespace VORN
