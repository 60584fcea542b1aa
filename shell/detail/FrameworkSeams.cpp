#include "shell/detail/FrameworkSeams.h"

namespace VORN {

std::string AppServiceTypeName(eAppServiceType type) {
  switch (type) {
    case eAppServiceType::UNKNOWN: return "UNKNOWN";
    case eAppServiceType::DEV: return "DEV";
    case eAppServiceType::TEST: return "TEST";
    case eAppServiceType::QA: return "QA";
    case eAppServiceType::QA2: return "QA2";
    case eAppServiceType::BIZ: return "BIZ";
    case eAppServiceType::CBT: return "CBT";
    case eAppServiceType::REVIEW: return "REVIEW";
    case eAppServiceType::STAGING: return "STAGING";
    case eAppServiceType::LIVE: return "LIVE";
    case eAppServiceType::MAX: return "MAX";
  }
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace VORN
