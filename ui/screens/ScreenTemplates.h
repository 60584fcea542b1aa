#pragma once
// The templates of every feature screen, registered once at the client's
// boot (and by the screen tests, so that they open what the client opens).

namespace VORN {

void RegisterScreenTemplates();

}  // namespace VORN
