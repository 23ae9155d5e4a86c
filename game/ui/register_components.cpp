/*
 * Hands the engine's type registry the game's UI component classes, each paired with a name
 * string. The one function has no state and no branches, so its effect depends only on the
 * registry passed in. A single header can supply several entries: reward_gage_system.h declares
 * RewardGageSystem, WatchVideoButton, ContinueButton and coin1xAnimation.
 */
#include "game/ui/register_components.h"

#include "game/ui/balance_label.h"
#include "game/ui/blinkers.h"
#include "game/ui/coin_handler.h"
#include "game/ui/form_warning.h"
#include "game/ui/game_over_menu_manager.h"
#include "game/ui/gated_counter.h"
#include "game/ui/loading.h"
#include "game/ui/needle.h"
#include "game/ui/no_video_alert_dialog_manager.h"
#include "game/ui/out_of_cash_menu.h"
#include "game/ui/pause_panel.h"
#include "game/ui/power_up_shop.h"
#include "game/ui/power_up_stock_label.h"
#include "game/ui/pulse.h"
#include "game/ui/race_screen_mode.h"
#include "game/ui/rate_ui_menu_manager.h"
#include "game/ui/reward_gage_system.h"
#include "game/ui/save_problem_notice.h"
#include "game/ui/senstivity_controller.h"
#include "game/ui/setting_menu_manger.h"
#include "game/ui/sliding_number.h"
#include "game/ui/sound_and_quality.h"
#include "game/ui/store.h"

namespace game {

// Every string is spelled exactly like its class, odd spellings included. Renaming a class does
// not rename its string: the two are separate, and the compiler does not compare them.
void registerMenuComponents(engine::TypeRegistry& types) {
    types.add<BalanceLabel>("BalanceLabel");
    types.add<BlinkObject>("BlinkObject");
    types.add<BlinkText>("BlinkText");
    types.add<CoinHandler>("CoinHandler");
    types.add<ContinueButton>("ContinueButton");
    types.add<FormWarning>("FormWarning");
    types.add<GameOverMenuManager>("GameOverMenuManager");
    types.add<Loading>("Loading");
    types.add<Needle>("Needle");
    types.add<NoIncreamentor>("NoIncreamentor");
    types.add<NoVideoAlertDialogManager>("NoVideoAlertDialogManager");
    types.add<NumberAnimatorScript>("NumberAnimatorScript");
    types.add<OutOfCashMenu>("OutOfCashMenu");
    types.add<PausePanel>("PausePanel");
    types.add<PowerUpShop>("PowerUpShop");
    types.add<PowerUpStockLabel>("PowerUpStockLabel");
    types.add<Pulse>("Pulse");
    types.add<RaceScreenMode>("RaceScreenMode");
    types.add<RateUIMenuManager>("RateUIMenuManager");
    types.add<RewardGageSystem>("RewardGageSystem");
    types.add<SaveProblemNotice>("SaveProblemNotice");
    types.add<SenstivityController>("SenstivityController");
    types.add<SettingMenuManger>("SettingMenuManger");
    types.add<SlidingNumber>("SlidingNumber");
    types.add<SoundQualitySwitch>("SoundQualitySwitch");
    types.add<Store>("Store");
    types.add<WatchVideoButton>("WatchVideoButton");
    // The empty marker class, not the RewardGageSystem field of the same name; inside that class
    // the field hides this name.
    types.add<coin1xAnimation>("coin1xAnimation");
}

}  // namespace game
