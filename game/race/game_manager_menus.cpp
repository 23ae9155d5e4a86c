// The hub's menu navigation: top menus on a stack, one pop-up at a time over them, the back
// action, the race screen's side buttons (how-to-play, rate, share, exit, remove-ads) and its
// lost-race notice.
// A screen slot the designer left empty is skipped; the navigation state still changes.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/shared/share_channel.h"
#include "game/shared/shown.h"

namespace game {
namespace {

void showSlot(const std::vector<engine::Handle<engine::GameObject>>& slots, int index, bool shown) {
    if (index >= 0 && static_cast<size_t>(index) < slots.size()) show(slots[static_cast<size_t>(index)], shown);
}

}  // namespace

void GameManager::showMenu(MenuNames menuName) {
    previousMenuName = currentMenuName;
    showSlot(menusList, static_cast<int>(currentMenuName), false);
    showSlot(menusList, static_cast<int>(menuName), true);
    menusStack.push_back(menuName);
    currentMenuName = menuName;
}

void GameManager::showMenu(int menuName) {
    if (menuName < 0 || menuName >= kMenuCount) {
        engine::Log::write("showMenu: there is no menu " + std::to_string(menuName));
        return;
    }
    showMenu(static_cast<MenuNames>(menuName));
}

void GameManager::showSubMenu(SubMenuNames menuName) {
    for (auto& slot : subMenusList) show(slot, false);
    isSubMenuVisible = true;
    currentSubMenu = menuName;
    showSlot(subMenusList, static_cast<int>(menuName), true);
}

void GameManager::showSubMenu(int menuName) {
    if (menuName < 0 || menuName >= kSubMenuCount) {
        engine::Log::write("showSubMenu: there is no pop-up " + std::to_string(menuName));
        return;
    }
    showSubMenu(static_cast<SubMenuNames>(menuName));
}

void GameManager::CloseSubMenu() {
    isSubMenuVisible = false;
    showSlot(subMenusList, static_cast<int>(currentSubMenu), false);
}

void GameManager::handleBackMenu() {
    if (isSubMenuVisible) {
        CloseSubMenu();
        return;
    }
    if (menusStack.size() <= 1) {
        // The settings screen pauses the game itself when it opens.
        showSubMenu(SubMenuNames::SETTING);
        return;
    }
    const MenuNames top = menusStack.back();
    const MenuNames below = menusStack[menusStack.size() - 2];
    menusStack.pop_back();
    currentMenuName = below;
    previousMenuName = below;
    showSlot(menusList, static_cast<int>(top), false);
    showSlot(menusList, static_cast<int>(below), true);
}

void GameManager::ShowSetting() {
    if (isGameOver) return;
    showSubMenu(SubMenuNames::SETTING);
    world().time().setTimeScale(0);
}

void GameManager::ShowStore() {
    if (isGameOver) return;
    showSubMenu(SubMenuNames::STORE);
}

void GameManager::HowToplayBtn() {
    if (currentSubMenu == SubMenuNames::SETTING && !isSubMenuVisible) world().time().setTimeScale(0);
    show(HowToplay, true);
}

void GameManager::HowToplayClose() {
    if (currentSubMenu == SubMenuNames::SETTING && !isSubMenuVisible && !isShown(TutorialPanel))
        world().time().setTimeScale(1);
    show(HowToplay, false);
}

void GameManager::RateUSURL() { systemHandler().openAddress(MConstants::RATE_US); }

void GameManager::ShareText() { ShareChannel::share({subject, body}); }

void GameManager::ExitGame() { world().quit(); }

void GameManager::ShowRaceLost() {
    if (raceDecided()) return;  // decided already: the result screen says it
    show(raceLostNotice, true);
}

void GameManager::OnRemoveAds() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    show(removeAdsBtnDummy, store && store->playerData && store->playerData->isRemoveAds);
}

}  // namespace game
