#pragma once
// The player's ship: input, steering along the bottom of the screen, firing patterns and the
// power-up state (second ship, super fire, boost icons); and its contacts, shield, death,
// respawn and the level-end fly-by.
#include <string>
#include <vector>

#include "game/player/ship_skin.h"
#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;
class Collider2D;
class BoxCollider2D;
class SpriteRenderer;
class Animator;
class Joystick;
class Image;

}  // namespace sf

namespace sf::game {

class GameManager;

class PlayerController : public Component {
    SF_COMPONENT(PlayerController)
public:
    static inline Ref<PlayerController> current;

    // Movement and firing.
    Ref<Rigidbody2D> myRB;
    Ref<Animator> anim;
    Ref<SpriteRenderer> _rend;
    Ref<BoxCollider2D> childCollider;
    Ref<BoxCollider2D> mytrig;
    float powerupTimer = 0;
    float nextFire = 0;
    float fireRate = 0.25f;
    Ref<Joystick> _joystick_script;
    Ref<Entity> joystick;
    Ref<Entity> Player;
    Ref<Entity> player2;
    bool fire = true;
    bool rapidFire = false;
    bool autofire = false;
    Vec2 levelBounds;
    bool canMove = true;
    TemplateRef laser;
    std::vector<TemplateRef> laserSwap;
    float moveSpeed = 6;
    bool doubleFire = false;
    bool superFire = false;
    Ref<GameManager> gm;
    std::vector<Ref<Entity>> powerupboost;
    int powerupboostcount = 0;
    bool TestingFirebase = false;

    // Hits, death and fly-by.
    Ref<Entity> shields;
    float respawnTimer = 0;
    TemplateRef PlayerDeathPS;
    Ref<Entity> simFlight;
    TemplateRef powerupTextPopUp;
    float hitCooldown = 0.05f;
    float hitCooldownCounter = 0;
    float killTimer = 0;
    bool respawning = false;
    float playerFightPosition = -2.25f;

    static void describe(ClassBuilder<PlayerController>& c);

    void onCreate() override;
    void onStart() override;
    void update() override;
    void onTriggerEnter(Component& other) override;
    void onTriggerExit(Component& other) override;
    void onBecameVisible() override;
    void onBecameInvisible() override;

    void fireLaser();
    void OnPointerDown();
    void OnPointerUp();
    void swapLaser(int lcount);
    void doubleShip();
    void laserShoot();
    void boostIcon();  // lights the next boost icon in boss mode (power-up pick-ups)
    void applySkin();

    void _Kill();
    void _Capture();
    void Respawn();
    Routine Death();
    Routine ship_flyby();
    Routine resetPosition();

private:
    // The scene's game manager: the one taken at the first frame, else the registered one (a
    // routine started by name can run on a ship whose first frame never came).
    GameManager* manager() const;
    bool shipVisible() const;  // the ship's own sprite is enabled and on screen
    bool shieldUp() const;
    bool secondShipUp() const;
    void countDownShield();
    void steer();
    float keySteer(float x, float h, float lo, float hi) const;
    void spawnShot(Vec3 offset, const char* name, float turnZ = 0);
    void superPattern();
    void smokeTestSpray();
    void awardPowerup(Entity& o);
    void boostIconsOff();
    // Takes the second ship away with its hitbox and its double fire.
    void dropSecondShip();
    void wearSkin(ShipSkin skin);
};

}  // namespace sf::game
