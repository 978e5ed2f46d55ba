// UI components from content: a scene with a canvas, a bound button and a slider loads through
// the scene loader and works; bad bindings and fields are reported with file and JSON path.
#include <filesystem>
#include <fstream>

#include "platform/core/scene_loader.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_world.h"

using namespace sf;
using namespace sf::test;

namespace {

// Opens a scene from the fixture folder through the scene loader and uses it as a player would,
// with taps and presses, to show that bindings and component fields arrive working. A second test
// copies the loaded canvas and follows its bindings. The error test stands apart: it writes small
// broken scenes to a temporary folder and compares the reported messages. The loader is handed to
// the world in SetUp because openScene needs it to find scenes by name.
struct UiContent : UiWorld {
    SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/ui/fixtures/content"};
    void SetUp() override {
        UiWorld::SetUp();
        w.setContent(&content);
    }
};

TEST_F(UiContent, MenuSceneLoadsAndItsButtonCallsTheBoundMethod) {
    w.openScene("UiMenu");
    auto* probe = w.find("Menu")->getComponent<ClickProbe>();
    Entity* play = w.find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    // The tap below at (270, 380) is the centre of this rect.
    EXPECT_EQ(play->getComponent<RectTransform>()->screenRect(), (UiRect{170, 340, 200, 80}));
    EXPECT_EQ(play->getComponent<Image>()->color, Color::rgba8(0x30, 0x60, 0xc0));
    auto* label = play->findChild("Label")->getComponent<Text>();
    EXPECT_EQ(label->text(), "PLAY");
    EXPECT_EQ(label->alignment, TextAnchor::Center);
    // A label that takes no touches lets the tap fall through to the button's own image.
    EXPECT_FALSE(label->raycastTarget);

    tap({270, 380});
    EXPECT_EQ(probe->calls, std::vector<std::string>{"text:ClassicMode"});

    auto* slider = w.find("Canvas/Volume")->getComponent<Slider>();
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(w.find("Canvas/Volume/Fill")->getComponent<RectTransform>()->anchorMax.x, 0.5f);  // set at load
    // Drops the button's earlier call, so the list then holds only what the slider sends.
    probe->calls.clear();
    tap({50 + 440 * 0.75f, 960 - 50 - 15});  // 3/4 along the slider (x 50..490)
    // One call for the whole tap: the press sets x = 380, which is 330 of 440, and the release at
    // the same place changes nothing.
    EXPECT_EQ(probe->calls, std::vector<std::string>{"float:0.750000"});

    Entity* stick = w.find("Canvas")->findChild("Joystick");
    EXPECT_FALSE(stick->activeInHierarchy());
    // The scene keeps the joystick inactive, so it has to be switched on before the press can
    // reach it.
    stick->setActive(true);
    press({300, 120});
    // The press alone deflects the stick, with no move needed: 30 to the right of x = 270, over a
    // reach of 75, gives 0.4.
    EXPECT_FLOAT_EQ(stick->getComponent<Joystick>()->horizontal(), 30.0f / 75);
}

TEST_F(UiContent, CopiedBindingsPointIntoTheCopyAndKeepOutsideTargets) {
    w.openScene("UiMenu");
    Entity* original = w.find("Canvas");
    Entity* label = original->findChild("Play/Label");
    auto* labelProbe = label->addComponent<ClickProbe>();
    auto* play = original->findChild("Play")->getComponent<Button>();
    // Both the target and the argument lie inside the tree about to be copied, while the binding
    // from the scene aims at Menu outside it. The copy has to redirect the first kind and leave
    // the second alone.
    UiCall inside{label, "ClickProbe", "withEntity", Ref<Entity>(label)};
    play->onClick.push_back(inside);

    Entity* copy = w.instantiate(*original, {}, {});
    copy->getComponent<Canvas>()->sortingOrder = 5;  // on top: the tap lands on the copy
    frame();
    tap({270, 380});
    auto* copyProbe = copy->findChild("Play/Label")->getComponent<ClickProbe>();
    EXPECT_EQ(copyProbe->calls, std::vector<std::string>{"entity:Label"});
    // Both labels have the same name, so the text above cannot tell them apart. The original's
    // empty list shows that the target was redirected; the pointer compared at the end shows the
    // same for the argument.
    EXPECT_TRUE(labelProbe->calls.empty());
    EXPECT_EQ(w.find("Menu")->getComponent<ClickProbe>()->calls, std::vector<std::string>{"text:ClassicMode"});
    // Index 0 is the binding that came with the scene, index 1 the one pushed above.
    const auto& copied = copy->findChild("Play")->getComponent<Button>()->onClick[1];
    EXPECT_EQ(std::get<Ref<Entity>>(copied.arg).get(), copy->findChild("Play/Label"));
}

// Each case: a component JSON for an entity {"id": "me"} inside a canvas, and the error wanted.
TEST(UiContentErrors, NameTheFileAndTheField) {
    auto root = std::filesystem::temp_directory_path() / "sf_ui_content_errors";
    // Clears what a run that stopped early may have left, since the clean-up at the end would not
    // have been reached.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    // The path leads to the exact field at fault: a misspelt key is named itself, while a missing
    // method is reported on the call, there being no field to point at.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Button", "onClick": [{"component": "Nope", "method": "ping"}]})",
         "/entities/0/components/0/onClick/0/component: unknown component \"Nope\""},
        {R"({"type": "Button", "onClick": [{"component": "ClickProbe", "method": "fly"}]})",
         "/entities/0/components/0/onClick/0/component: ClickProbe has no method named \"fly\""},
        {R"({"type": "Button", "onClick": [{"component": "ClickProbe"}]})",
         "/entities/0/components/0/onClick/0: a call needs a \"method\""},
        {R"({"type": "Button", "onClick": [{"component": "ClickProbe", "method": "ping", "arg": [1]}]})",
         "/entities/0/components/0/onClick/0/arg: expected an argument"},
        {R"({"type": "Button", "onClick": [{"component": "ClickProbe", "method": "ping", "targte": null}]})",
         "/entities/0/components/0/onClick/0/targte: unknown property \"targte\""},
        {R"({"type": "Button", "onClick": [{"target": {"ref": "nobody"}, "component": "ClickProbe", "method": "ping"}]})",
         "/entities/0/components/0/onClick/0/target: dangling reference \"nobody\""},
        {R"({"type": "Button", "onClick": {"component": "ClickProbe", "method": "ping"}})",
         "/entities/0/components/0/onClick: expected a list"},
        {R"({"type": "Text", "alignment": "middle"})",
         "/entities/0/components/0/alignment: unknown value \"middle\""},
        {R"({"type": "RectTransform", "anchorMin": [0.5]})",
         "/entities/0/components/0/anchorMin: expected [x, y]"},
    };
    int n = 0;
    for (auto [component, want] : cases) {
        SCOPED_TRACE(component);
        std::string name = "Bad" + std::to_string(n++);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader reads it. The component is the only one of the only entity,
        // hence /entities/0/components/0 in each path.
        std::ofstream(root / "scenes" / (name + ".json"))
            << R"({"entities": [{"id": "me", "components": [)" << component << "]}]}";
        SceneLoader content(root);
        try {
            content.checkScene(name);
            // Records the failure without leaving the test, so the remaining cases and the
            // clean-up still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // rfind with position 0 matches only at the very start, so this is a prefix test: the
            // message may go on after the wanted part.
            EXPECT_EQ(std::string(e.what()).rfind("content/scenes/" + name + ".json: " + want, 0), 0u) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
