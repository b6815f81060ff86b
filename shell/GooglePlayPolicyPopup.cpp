#include "shell/GooglePlayPolicyPopup.h"

void GooglePlayPolicyPopup::StartGooglePlayPolicyProcess(const std::function<void()>& onDone) {
    if (onDone) {
        onDone();
    }
}
