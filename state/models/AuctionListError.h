#pragma once
// The market lists' failure dialog, shared by the model's own-listing
// refresh and the market screens' lists.
#include <functional>

namespace VORN {

// Retry runs `retry`; any other button closes the market window.
void OpenAuctionListErrorDialog(std::function<void()> retry);

}  // namespace VORN
