/*
 * Ties the game's component classes to the strings by which the registry knows them. It is one
 * flat function that adds one class after another and keeps no state of its own. The long include
 * list is needed because the calls take the classes themselves as template arguments.
 */
#include "game/components.h"

#include "game/ads/show_rewarded_ad.h"
#include "game/audio/fade_audio_source.h"
#include "game/audio/mute.h"
#include "game/audio/play_a_sound.h"
#include "game/audio/sound_manager.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/menu_pilot.h"
#include "game/bosses/boss_ai.h"
#include "game/bosses/boss_fire.h"
#include "game/bosses/boss_health.h"
#include "game/bosses/boss_move.h"
#include "game/enemies/bonus/bonus_path.h"
#include "game/enemies/bonus/bonus_points.h"
#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/destroy_points.h"
#include "game/enemies/combat/destroy_this.h"
#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/combat/enemy_projectile_controller.h"
#include "game/enemies/combat/enemy_shoot.h"
#include "game/enemies/combat/enemy_ui.h"
#include "game/enemies/combat/explosion_fit.h"
#include "game/enemies/combat/off_screen_destroyer.h"
#include "game/enemies/combat/spawner.h"
#include "game/enemies/combat/text_tweener.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/draw_point_gizmo.h"
#include "game/enemies/flight/draw_point_path.h"
#include "game/enemies/flight/dual_wing.h"
#include "game/enemies/flight/enemy_move.h"
#include "game/enemies/flight/follow_side_wing.h"
#include "game/enemies/flight/invader_attack_dive.h"
#include "game/enemies/flight/invader_controller.h"
#include "game/enemies/flight/marker_manager.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/enemies/flight/xml_parser.h"
#include "game/enemies/hazards/armaggedon.h"
#include "game/enemies/hazards/destroy_group.h"
#include "game/enemies/hazards/do_move.h"
#include "game/enemies/hazards/enemy_hp.h"
#include "game/enemies/hazards/smooth_sine_movement.h"
#include "game/enemies/hazards/spawn_enemy_grid.h"
#include "game/flow/app_manager.h"
#include "game/flow/color_picker.h"
#include "game/flow/confirm_panel.h"
#include "game/flow/fire_base_testing.h"
#include "game/flow/flags_lives_manager.h"
#include "game/flow/formation_loop.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_buttons.h"
#include "game/flow/level_selector.h"
#include "game/flow/lr_trail_select.h"
#include "game/flow/next_level.h"
#include "game/flow/quit_app.h"
#include "game/flow/score_manager.h"
#include "game/flow/tip_swapper.h"
#include "game/flow/ui_manager.h"
#include "game/flow/wave_spawner.h"
#include "game/menus/chest_opener.h"
#include "game/menus/day_clock.h"
#include "game/menus/open_url.h"
#include "game/menus/options_menu.h"
#include "game/menus/pause_toggle.h"
#include "game/menus/scene_link.h"
#include "game/menus/ship_menu_system.h"
#include "game/player/auto_fire.h"
#include "game/player/bg_color.h"
#include "game/player/bg_scroller.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/cam_follow.h"
#include "game/player/clone_player_animation.h"
#include "game/player/coin.h"
#include "game/player/current_ship_manager.h"
#include "game/player/double_ship_powerup.h"
#include "game/player/drag_finger_offset.h"
#include "game/player/finger_move_offset.h"
#include "game/player/fixed_joystick.h"
#include "game/player/player_controller.h"
#include "game/player/powerup_despawner.h"
#include "game/player/powerup_manager.h"
#include "game/player/projectile_controller.h"
#include "game/player/rotate_me.h"
#include "game/player/special_points_vfx.h"
#include "game/player/super_powerup.h"
#include "platform/core/registry.h"

namespace sf::game {

// The strings repeat the class names letter for letter, with their mixed capitals and underscores.
// They are what content refers to, so a class renamed in code has to keep its old string here or
// the content has to change with it. The list is sorted without regard to case, which puts
// autoFire between AttackEnabled and Autopilot; a new component needs its header above and a line
// here.
void registerGameComponents(Registry& r) {
    r.add<_bg_scroller>("_bg_scroller");
    r.add<AppManager>("AppManager");
    r.add<Armaggedon>("Armaggedon");
    // bossMove and BonusPath look for this one on their entity or its parents, and bossMove
    // enables it once the enemy has settled on its formation point.
    r.add<AttackEnabled>("AttackEnabled");
    r.add<autoFire>("autoFire");
    r.add<Autopilot>("Autopilot");
    r.add<BgColor>("BgColor");
    // Starts its flight routine by the string "mt", so it depends on that name being bound in its
    // describe().
    r.add<BonusPath>("BonusPath");
    r.add<bonusPoints>("bonusPoints");
    r.add<bonusPointSpawnManager>("bonusPointSpawnManager");
    // The death sequence in bossHealth looks for this on its own entity and calls
    // DisableShooting() before it pays out.
    r.add<BossAI>("BossAI");
    // Its firing state is an enum whose value names come from the EnumNames specialisation in
    // boss_fire.h; a new state needs an entry there too.
    r.add<BossFire>("BossFire");
    // Not for bosses alone: with its boss flag unset it serves lesser enemies, which skip the ship
    // unlock and the chain of blasts.
    r.add<bossHealth>("bossHealth");
    r.add<bossMove>("bossMove");
    r.add<CamFollow>("CamFollow");
    r.add<CapturePlayer>("CapturePlayer");
    r.add<ChestOpener>("ChestOpener");
    r.add<ClonePlayerAnimation>("ClonePlayerAnimation");
    r.add<coin>("coin");
    r.add<ColorPicker>("ColorPicker");
    r.add<ConfirmPanel>("ConfirmPanel");
    r.add<CurrentShipManager>("CurrentShipManager");
    r.add<dayClock>("dayClock");
    r.add<destroyGroup>("destroyGroup");
    r.add<destroyPoints>("destroyPoints");
    // BonusPath enables this at the end of its first and fourth flights when the flyer carries
    // one; without it the flyer is switched off or destroyed directly.
    r.add<DestroyThis>("DestroyThis");
    r.add<DOMove>("DOMove");
    r.add<DoubleShipPowerup>("DoubleShipPowerup");
    r.add<dragFingerOffset>("dragFingerOffset");
    r.add<drawPointGizmo>("drawPointGizmo");
    r.add<DrawPointPath>("DrawPointPath");
    r.add<DualWing>("DualWing");
    r.add<enemieDamage>("enemieDamage");
    // BonusPath expects this on the same entity as itself and never fires without it. It also
    // switches it off for every third sibling.
    r.add<enemyFire>("enemyFire");
    r.add<EnemyHP>("EnemyHP");
    r.add<enemyMove>("enemyMove");
    r.add<enemyProjectileController>("enemyProjectileController");
    r.add<EnemyShoot>("EnemyShoot");
    r.add<enemyUI>("enemyUI");
    r.add<ExplosionFit>("ExplosionFit");
    r.add<FadeAudioSource>("FadeAudioSource");
    r.add<FingerMoveOffset>("FingerMoveOffset");
    r.add<FireBaseTesting>("FireBaseTesting");
    r.add<FixedJoystick>("FixedJoystick");
    r.add<FlagsLivesManager>("FlagsLivesManager");
    r.add<FollowSideWing>("FollowSideWing");
    r.add<FormationLoop>("FormationLoop");
    // Reached through GameManager::current by the boss and bonus code: its lives raise the coin
    // count, its arcade flag permits bonus flyers to shoot, and it runs the ship unlock routine.
    r.add<GameManager>("GameManager");
    r.add<GamePlayButtons>("GamePlayButtons");
    r.add<invader_controller>("invader_controller");
    r.add<InvaderAttackDive>("InvaderAttackDive");
    r.add<levelSelector>("levelSelector");
    r.add<LRTrailSelect>("LRTrailSelect");
    r.add<MarkerManager>("MarkerManager");
    r.add<MenuPilot>("MenuPilot");
    r.add<MoveAttack>("MoveAttack");
    r.add<MoveToStart>("MoveToStart");
    r.add<Mute>("Mute");
    r.add<nextLevel>("nextLevel");
    r.add<OffScreenDestroyer>("OffScreenDestroyer");
    r.add<openURL>("openURL");
    r.add<OptionsMenu>("OptionsMenu");
    r.add<PauseToggle>("PauseToggle");
    r.add<PlayASound>("PlayASound");
    // bossHealth finds the player through PlayerController::current and moves its nextFire earlier
    // on hits that qualify.
    r.add<PlayerController>("PlayerController");
    r.add<PowerupDespawner>("PowerupDespawner");
    r.add<PowerupManager>("PowerupManager");
    r.add<ProjectileController>("ProjectileController");
    r.add<QuitApp>("QuitApp");
    r.add<rotateMe>("rotateMe");
    r.add<SceneLink>("SceneLink");
    // Spelled with a small s, in the class as in the string. bossHealth adds its scorePoint to
    // scoreCount through scoreManager::current.
    r.add<scoreManager>("scoreManager");
    r.add<ShipMenuSystem>("ShipMenuSystem");
    r.add<showRewardedAd>("showRewardedAd");
    r.add<SmoothSineMovement>("SmoothSineMovement");
    r.add<SoundManager>("SoundManager");
    r.add<spawnEnemyGrid>("spawnEnemyGrid");
    // On the third bonus flight the path comes from the Spawner on the flyer's parent, through its
    // xmlRawFile and xmlfiletouse, and not from the flyer's own list.
    r.add<Spawner>("Spawner");
    r.add<specialPointsVFX>("specialPointsVFX");
    r.add<SuperPowerup>("SuperPowerup");
    r.add<textTweener>("textTweener");
    r.add<tipSwapper>("tipSwapper");
    r.add<UIManager>("UIManager");
    r.add<waveSpawner>("waveSpawner");
    r.add<XMLParser>("XMLParser");
}

}  // namespace sf::game
