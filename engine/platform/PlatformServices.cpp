/*
 * Keeps one shared record of the installed services, which the setters fill and the accessors
 * read. The record shares ownership of each service, while callers get a plain pointer that is
 * good only as long as some owner remains. Setting a null pointer uninstalls that one service.
 */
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

// Built on first use, so a call from another file's static initialiser still finds it ready.
Installed& InstalledServices() {
  static Installed installed;
  return installed;
}

}  // namespace

IGoogleSignIn* PlatformServices::GoogleSignIn() { return InstalledServices().google.get(); }
ICloudAuth* PlatformServices::CloudAuth() { return InstalledServices().cloud.get(); }
IAttribution* PlatformServices::Attribution() { return InstalledServices().attribution.get(); }
IAppAnalytics* PlatformServices::AppAnalytics() { return InstalledServices().analytics.get(); }
IPushMessaging* PlatformServices::PushMessaging() { return InstalledServices().push.get(); }
ILocalNotifications* PlatformServices::LocalNotifications() { return InstalledServices().notifications.get(); }

void PlatformServices::SetGoogleSignIn(std::shared_ptr<IGoogleSignIn> service) { InstalledServices().google = std::move(service); }
void PlatformServices::SetCloudAuth(std::shared_ptr<ICloudAuth> service) { InstalledServices().cloud = std::move(service); }
void PlatformServices::SetAttribution(std::shared_ptr<IAttribution> service) {
  InstalledServices().attribution = std::move(service);
}
void PlatformServices::SetAppAnalytics(std::shared_ptr<IAppAnalytics> service) {
  InstalledServices().analytics = std::move(service);
}
void PlatformServices::SetPushMessaging(std::shared_ptr<IPushMessaging> service) { InstalledServices().push = std::move(service); }
void PlatformServices::SetLocalNotifications(std::shared_ptr<ILocalNotifications> service) {
  InstalledServices().notifications = std::move(service);
}
// Assigning a fresh record also covers a field added later. A service with no other owner is
// destroyed here, so pointers taken from the accessors before must not be used afterwards.
void PlatformServices::Reset() { InstalledServices() = Installed{}; }

}  // namespace engine
