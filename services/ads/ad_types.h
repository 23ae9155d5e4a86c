// Plain values of the house-advert network: kinds of advert, errors, banner and native
// placement. Nothing here knows the game.
#pragma once

#include <string>

namespace adsdk {

enum class AdKind { Banner, Native, Interstitial, Rewarded };
inline constexpr int kAdKindCount = 4;

const char* kindName(AdKind kind);

// What went wrong with a load or a show. `text()` is the form log lines use.
struct AdError {
    int code = 0;
    std::string message;

    std::string text() const {
        return code == 0 && message.empty() ? std::string() : std::to_string(code) + " " + message;
    }
};

// Error codes the network reports.
inline constexpr int kErrorNoFill = 204;
inline constexpr int kErrorNetwork = 2;
inline constexpr int kErrorNotReady = 4;
inline constexpr int kErrorBusy = 5;

enum class BannerSize { Standard };  // 320 x 50 density-independent pixels
enum class BannerPosition { Bottom, Top };
enum class HorizontalAlignment { Centre, Left, Right };

struct RgbaColor {
    float red = 0, green = 0, blue = 0, alpha = 1;
};

// Where a native advert sits, in density-independent pixels from its corner.
struct NativeLayout {
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    int offsetX = 0, offsetY = 0;
    int width = 460, height = 400;
};

struct PrivacyFlags {
    bool coppa = false;  // the audience includes children
    bool gdpr = false;   // consent given under the European rules
    bool ccpa = false;   // the user opted out of sale under the Californian rules
};

}  // namespace adsdk
