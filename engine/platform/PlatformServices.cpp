#include "engine/platform/PlatformServices.h"

namespace engine {
namespace {

struct Installed {
  std::shared_ptr<IGoogleSignIn> google;
  std::shared_ptr<ICloudAuth> cloud;
  std::shared_ptr<IAttribution> attribution;
  std::shared_ptr<IAppAnalytics> analytics;
  std::shared_ptr<IPushMessaging> push;
  std::shared_ptr<ILocalNotifications> notifications;
};

Installed& S() {
  static Installed installed;
  return installed;
}

}  // namespace

IGoogleSignIn* PlatformServices::GoogleSignIn() { return S().google.get(); }
ICloudAuth* PlatformServices::CloudAuth() { return S().cloud.get(); }
IAttribution* PlatformServices::Attribution() { return S().attribution.get(); }
IAppAnalytics* PlatformServices::AppAnalytics() { return S().analytics.get(); }
IPushMessaging* PlatformServices::PushMessaging() { return S().push.get(); }
ILocalNotifications* PlatformServices::LocalNotifications() { return S().notifications.get(); }

void PlatformServices::SetGoogleSignIn(std::shared_ptr<IGoogleSignIn> service) { S().google = std::move(service); }
void PlatformServices::SetCloudAuth(std::shared_ptr<ICloudAuth> service) { S().cloud = std::move(service); }
void PlatformServices::SetAttribution(std::shared_ptr<IAttribution> service) {
  S().attribution = std::move(service);
}
void PlatformServices::SetAppAnalytics(std::shared_ptr<IAppAnalytics> service) {
  S().analytics = std::move(service);
}
void PlatformServices::SetPushMessaging(std::shared_ptr<IPushMessaging> service) { S().push = std::move(service); }
void PlatformServices::SetLocalNotifications(std::shared_ptr<ILocalNotifications> service) {
  S().notifications = std::move(service);
}
void PlatformServices::Reset() { S() = Installed{}; }

}  // namespace engine
