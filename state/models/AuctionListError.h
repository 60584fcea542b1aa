#pragma once
// The market lists' failure dialog, shared by the model's own-listing
// refresh and the market screens' lists.
#include <functional>

namespace VORN {

// Retry runs `retry`; any other button closes the market window. A dialog
// closed by neither (its close button, the back key) runs `dismissed`.
void OpenAuctionListErrorDialog(std::function<void()> retry, std::function<void()> dismissed = {});

}  // namespace VORN
