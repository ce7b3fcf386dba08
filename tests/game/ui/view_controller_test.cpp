// The view controller: the first frame, ChangeView and the registry, popups by name, the
// Escape key and the toast.
#include "game/ui/view_controller.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/input.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/widgets/register_widget_types.hpp"
#include "engine/widgets/text.hpp"
#include "game/ui/register_ui_types.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using Games::UI::Popup;
using Games::UI::PopupName;
using Games::UI::Screen;
using Games::UI::ScreenName;
using Games::UI::ViewController;

/// A screen that writes its Show and Hide calls to a journal.
struct JournalScreen : Screen {
    // Both overrides use this pointer without a check, so it must be set before the first Show or
    // Hide. The fixture's screen() sets it straight after creating the view, well before a
    // controller can show anything.
    ui_rig::Journal* journal = nullptr;
    void Show() override {
        // The line is written before the base call, so the journal gives the order in which the
        // controller made its calls, whatever the base class does inside them.
        journal->add(object().name() + " show");
        Screen::Show();
    }
    void Hide() override {
        journal->add(object().name() + " hide");
        Screen::Hide();
    }
};

class ViewControllerTest : public ::testing::Test {
protected:
    // Builds a screen and ties it to the fixture's journal. The object name given here is the
    // prefix of its entries: screen("Menu") yields "Menu show" and "Menu hide", which is what the
    // tests compare against.
    JournalScreen& screen(const char* name) {
        auto& s = ui_rig::makeView<JournalScreen>(rt.scene(), name);
        s.journal = &journal;
        return s;
    }
    Popup& popup(const char* name) { return ui_rig::makeView<Popup>(rt.scene(), name); }

    /// A controller whose first frame runs at the next step.
    ViewController& controller(ScreenName init, std::vector<Games::UI::ScreenView> screens,
                               std::vector<Games::UI::PopupView> popups = {}) {
        engine::Object& o = rt.scene().createObject("ViewController");
        // The object is switched off before the component is added, so the controller does not
        // start with an empty registry. It becomes active again only once the initial screen and
        // both lists are filled in.
        o.setActive(false);
        auto& c = o.addComponent<ViewController>();
        c.initScreen = init;
        c.screens = std::move(screens);
        c.popups = std::move(popups);
        o.setActive(true);
        return c;
    }

    // Takes two frames: one in which the key goes down and one in which it goes up. Without the
    // release the key would stay held, and the next call would not count as a new press.
    void pressEscape() {
        rt.runtime.input().queueKeyDown(engine::Key::Escape);
        rt.step();
        rt.runtime.input().queueKeyUp(engine::Key::Escape);
        rt.step();
    }

    testing_support::TestRuntime rt;
    ui_rig::Journal journal;
};

TEST_F(ViewControllerTest, TheFirstFrameDisablesEveryScreenThenShowsTheInitialOne) {
    auto& splash = screen("Splash");
    auto& menu = screen("Menu");
    auto& quit = popup("Quit");
    // The menu is switched on beforehand so that the checks after the first frame prove the
    // controller turned it off, and not that it was off all along.
    menu.Enable();
    auto& c = controller(ScreenName::SplashScreen,
                         {{&menu, ScreenName::MainMenuScreen}, {&splash, ScreenName::SplashScreen}},
                         {{&quit, PopupName::QuitPopUp}});
    // The instance is already registered once the controller's object is active, while the current
    // view is still empty; that one waits for the first frame.
    EXPECT_EQ(ViewController::Instance.tryGet(), &c);
    EXPECT_FALSE(c.CurrentView()) << "nothing before the first frame";
    rt.step();
    EXPECT_FALSE(menu.isActive);
    EXPECT_FALSE(ui_rig::canvas(menu).enabled());
    EXPECT_TRUE(splash.isActive);
    EXPECT_TRUE(ui_rig::canvas(splash).enabled());
    EXPECT_EQ(c.CurrentView().tryGet(), &splash);
    EXPECT_FALSE(c.PreviousView()) << "no screen was current before the first change";
    EXPECT_TRUE(ui_rig::canvas(quit).enabled()) << "popups are not touched";
    // The menu was turned off, yet there is no "Menu hide" entry: the start-up pass disables
    // screens without going through Hide. A change that called Hide there would add lines here.
    EXPECT_EQ(journal.since(0), "Splash show");
}

// ScreenName::None is a valid starting choice and not a failed lookup: the disabling pass still
// runs over both rows, but no Show follows, so the journal stays empty.
TEST_F(ViewControllerTest, WithNoInitialScreenEveryScreenIsOffAndNoneIsCurrent) {
    auto& a = screen("A");
    auto& b = screen("B");
    auto& c = controller(ScreenName::None,
                         {{&a, ScreenName::MainMenuScreen}, {&b, ScreenName::QuizScreen}});
    rt.step();
    EXPECT_FALSE(ui_rig::canvas(a).enabled());
    EXPECT_FALSE(ui_rig::canvas(b).enabled());
    EXPECT_FALSE(c.CurrentView());
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(ViewControllerTest, ChangeViewHidesTheOldScreenBeforeShowingTheNew) {
    auto& menu = screen("Menu");
    auto& quiz = screen("Quiz");
    // Registered under the same name as the quiz, one row later. The lookup takes the first
    // matching row, so this screen must stay inactive through all the changes below.
    auto& again = screen("Duplicate");
    auto& c = controller(ScreenName::MainMenuScreen, {{&menu, ScreenName::MainMenuScreen},
                                                      {&quiz, ScreenName::QuizScreen},
                                                      {&again, ScreenName::QuizScreen}});
    rt.step();

    struct Change {
        ScreenName to;
        const char* calls;
        Screen* current;
        Screen* previous;
    };
    // The rows run in order on one controller, so each starts where the one before ended. After
    // row one the quiz is current; row two hides and shows it again, leaving it as both current
    // and previous; row three goes back to the menu.
    const Change changes[] = {
        {ScreenName::QuizScreen, "Menu hide, Quiz show", &quiz, &menu},
        {ScreenName::QuizScreen, "Quiz hide, Quiz show", &quiz, &quiz}, // the same screen again
        {ScreenName::MainMenuScreen, "Quiz hide, Menu show", &menu, &quiz},
    };
    for (const auto& ch : changes) {
        // The first frame already wrote "Menu show", and earlier rows add their own lines.
        // Remembering the length here limits the comparison to the two calls of this one change.
        const std::size_t mark = journal.lines.size();
        c.ChangeView(ch.to);
        EXPECT_EQ(journal.since(mark), ch.calls);
        EXPECT_EQ(c.CurrentView().tryGet(), ch.current) << ch.calls;
        EXPECT_EQ(c.PreviousView().tryGet(), ch.previous) << ch.calls;
        EXPECT_TRUE(ch.current->isActive) << ch.calls;
    }
    EXPECT_FALSE(again.isActive) << "a second row under the same name is never shown";
    EXPECT_EQ(journal.count("Duplicate show"), 0);
}

// Pins the order inside ChangeView: hide the old screen, store it as previous, look up the new
// name, then set the current one. The lookup throws at the third step, so the first two have taken
// effect and the last has not.
TEST_F(ViewControllerTest, AnUnregisteredNameFailsAfterTheOldScreenIsHidden) {
    auto& menu = screen("Menu");
    auto& c = controller(ScreenName::MainMenuScreen, {{&menu, ScreenName::MainMenuScreen}});
    rt.step();
    try {
        c.ChangeView(ScreenName::LeaderboardScreen);
        FAIL() << "an unregistered name must raise";
    } catch (const std::out_of_range& e) {
        // The exception text must contain the name of the requested screen, so that a log line
        // alone tells which registry row is absent.
        EXPECT_NE(std::string(e.what()).find("LeaderboardScreen"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(menu.isActive) << "the old screen was hidden first";
    EXPECT_EQ(c.PreviousView().tryGet(), &menu);
    EXPECT_EQ(c.CurrentView().tryGet(), &menu) << "still names the hidden screen";
}

TEST_F(ViewControllerTest, AScreenThatIsGoneIsNotHidden) {
    auto& menu = screen("Menu");
    auto& quiz = screen("Quiz");
    auto& c = controller(ScreenName::MainMenuScreen,
                         {{&menu, ScreenName::MainMenuScreen}, {&quiz, ScreenName::QuizScreen}});
    rt.step();
    // The step after destroy lets the removal take effect before the change. The controller's
    // reference to the menu then reads as empty, so ChangeView skips Hide and stores an empty
    // previous view instead of one that points at a dead screen.
    menu.object().destroy();
    rt.step();
    c.ChangeView(ScreenName::QuizScreen);
    EXPECT_EQ(c.CurrentView().tryGet(), &quiz);
    EXPECT_FALSE(c.PreviousView()) << "nothing was current any more";
}

// The start-up pass walks the rows in order and an empty one ends it. Row 0 is disabled, row 1
// raises the error, row 2 is never reached. The error is caught and logged under the object's
// name, so the frame itself goes on.
TEST_F(ViewControllerTest, ARegistryRowWithoutAViewStopsTheFirstFrameThere) {
    auto& a = screen("A");
    auto& b = screen("B");
    controller(ScreenName::QuizScreen, {{&a, ScreenName::MainMenuScreen},
                                        {nullptr, ScreenName::LeaderboardScreen},
                                        {&b, ScreenName::QuizScreen}});
    rt.step();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'ViewController'"), 1);
    EXPECT_FALSE(ui_rig::canvas(a).enabled());
    EXPECT_TRUE(ui_rig::canvas(b).enabled()) << "the screens after the row stay as they were";
    EXPECT_FALSE(b.isActive) << "and the initial screen is not shown";
}

TEST_F(ViewControllerTest, ShowPopupLogsTheNameFirstAndHidePopupLogsNothing) {
    auto& quit = popup("Quit");
    auto& settings = popup("Settings");
    // Both popups are closed first, so that ShowPopup has a visible effect on one and the other
    // shows that only the named popup was opened.
    quit.Disable();
    settings.Disable();
    auto& c = controller(ScreenName::None, {},
                         {{&quit, PopupName::QuitPopUp}, {&settings, PopupName::SettingsPopup}});
    rt.step();

    c.ShowPopup(PopupName::QuitPopUp);
    EXPECT_TRUE(quit.isActive);
    EXPECT_FALSE(settings.isActive);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Info, "QuitPopUp"), 1);
    c.HidePopup(PopupName::QuitPopUp);
    EXPECT_FALSE(quit.isActive);
    // Still one: the entry counted here is the one from ShowPopup, and HidePopup added none.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Info, "QuitPopUp"), 1);

    // A second controller with empty lists makes each popup lookup fail. ShowPopup logs before it
    // searches, so the name is in the log even though the call throws.
    auto& bare = controller(ScreenName::None, {}, {});
    rt.step();
    EXPECT_THROW(bare.ShowPopup(PopupName::SettingsPopup), std::out_of_range);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Info, "SettingsPopup"), 1)
        << "logged before the lookup failed";
    EXPECT_THROW(bare.HidePopup(PopupName::SettingsPopup), std::out_of_range);
}

TEST_F(ViewControllerTest, EscapeClosesTheFirstOpenPopupInRegistryOrderAndNothingElse) {
    auto& menu = screen("Menu");
    auto& first = popup("First");
    auto& second = popup("Second");
    auto& unregistered = popup("Toast");
    for (Popup* p : {&first, &second, &unregistered})
        p->Disable();
    auto& c = controller(ScreenName::MainMenuScreen, {{&menu, ScreenName::MainMenuScreen}},
                         {{&first, PopupName::SettingsPopup}, {&second, PopupName::QuitPopUp}});
    // The toast is held in its own field and has no row in the popup list. The Escape handling
    // searches the list only, which is why the last press leaves it open.
    c.toast = &unregistered;
    rt.step();

    struct Press {
        const char* what;
        std::vector<Popup*> open; // opened before the press
        bool firstAfter, secondAfter, toastAfter;
    };
    // State carries over between rows. The first opens the second popup before the first one,
    // which shows that registry order decides and not the order of opening. The next row opens
    // nothing and closes the popup left over from it.
    const Press presses[] = {
        {"both open: the first in the registry closes", {&second, &first}, false, true, false},
        {"a second press closes the other", {}, false, false, false},
        {"none open: nothing changes", {}, false, false, false},
        {"an unregistered popup is no candidate", {&unregistered}, false, false, true},
    };
    for (const auto& p : presses) {
        for (Popup* open : p.open)
            open->Show();
        pressEscape();
        EXPECT_EQ(first.isActive, p.firstAfter) << p.what;
        EXPECT_EQ(second.isActive, p.secondAfter) << p.what;
        EXPECT_EQ(unregistered.isActive, p.toastAfter) << p.what;
        EXPECT_TRUE(menu.isActive) << p.what << ": the screen is never touched";
        EXPECT_EQ(c.CurrentView().tryGet(), &menu) << p.what;
    }
    EXPECT_EQ(journal.count("Menu hide"), 0);
}

TEST_F(ViewControllerTest, AHeldEscapeKeyClosesOnePopupPerPress) {
    auto& first = popup("First");
    auto& second = popup("Second");
    controller(ScreenName::None, {},
               {{&first, PopupName::SettingsPopup}, {&second, PopupName::QuitPopUp}});
    rt.step();
    first.Show();
    second.Show();
    rt.runtime.input().queueKeyDown(engine::Key::Escape);
    // Five frames pass with the key held. The first closes one popup; if the held state counted
    // instead of the press, the second frame would close the other.
    rt.step(5);
    EXPECT_FALSE(first.isActive);
    EXPECT_TRUE(second.isActive) << "only the frame the key went down counts";
    rt.runtime.input().queueKeyUp(engine::Key::Escape);
    rt.step();
    rt.runtime.input().queueKeyDown(engine::Key::Escape);
    rt.step();
    EXPECT_FALSE(second.isActive) << "the next press";
    rt.runtime.input().queueKeyUp(engine::Key::Escape);
    rt.step();
}

TEST_F(ViewControllerTest, EachToastSchedulesItsOwnHideOnRealTime) {
    engine::Text* label = nullptr;
    // The label sits two levels below the view's first child, as Content, Frame, Label, which is
    // where ShowToast finds it. The pointer is kept so that the shown text can be read directly.
    auto& toast = ui_rig::makeView<Popup>(rt.scene(), "Toast", [&](engine::Object& o) {
        engine::Object& frame = o.child(0).createChild("Frame");
        label = &frame.createChild("Label").addComponent<engine::Text>();
    });
    toast.Disable();
    auto& c = controller(ScreenName::None, {});
    c.toast = &toast;
    rt.step();

    engine::Time::setTimeScale(0.5f); // real time: the game's scale does not matter
    // At 0.02 s a frame this hide is due after 150 frames, at 3 s. Were it measured in scaled
    // time, half speed would push it to frame 300. The text is converted to capitals before it is
    // shown.
    c.ShowToast("Saved", 3.0f);
    EXPECT_TRUE(toast.isActive);
    EXPECT_EQ(label->text, "SAVED");
    rt.step(50); // 1 s
    // Called at 1 s, so its own hide is due at 4 s. It does not cancel the first one, which still
    // fires at 3 s: 50 frames, then 99, then one more.
    c.ShowToast("Best time!", 3.0f);
    EXPECT_EQ(label->text, "BEST TIME!");
    rt.step(99); // 2.98 s after the first toast
    EXPECT_TRUE(toast.isActive);
    rt.step();
    EXPECT_FALSE(toast.isActive) << "the first call's hide closes the second toast early";
    // Reopened by hand at 3 s to make the second hide visible. The 100 frames that follow run to 5
    // s, past the 4 s mark.
    toast.Show();
    rt.step(100);
    EXPECT_FALSE(toast.isActive) << "the second call's hide, at 4 s";
    engine::Time::setTimeScale(1);

    auto& noToast = controller(ScreenName::None, {});
    EXPECT_THROW(noToast.ShowToast("x", 1), engine::MissingReferenceError);
}

TEST_F(ViewControllerTest, RedrawAndTheTypedLookupsReachTheRegisteredViews) {
    struct Marker : engine::Component {};
    auto& menu = screen("Menu");
    menu.object().addComponent<Marker>();
    auto& quit = popup("Quit");
    auto& c = controller(ScreenName::None, {{&menu, ScreenName::MainMenuScreen}},
                         {{&quit, PopupName::QuitPopUp}});
    // No frame has been stepped, so no screen is current and redrawing has nothing to act on. The
    // lookups below need only the registry and work before the first frame.
    EXPECT_THROW(c.RedrawView(), engine::MissingReferenceError) << "no screen shown yet";
    EXPECT_EQ(c.GetScreen<JournalScreen>(ScreenName::MainMenuScreen), &menu);
    EXPECT_NE(c.GetScreen<Marker>(ScreenName::MainMenuScreen), nullptr);
    // Two different failures: a registered view without the requested component gives null, while
    // a name with no row throws, as the last check shows.
    EXPECT_EQ(c.GetPopup<Marker>(PopupName::QuitPopUp), nullptr);
    EXPECT_EQ(c.GetPopup<Popup>(PopupName::QuitPopUp), &quit);
    EXPECT_THROW(c.GetScreen<Screen>(ScreenName::QuizScreen), std::out_of_range);
}

TEST(ViewControllerData, TheRegistriesLoadFromSceneDataAndOperationsTakeNames) {
    // Both registrations must come before the load, because the scene text refers to component
    // types by name.
    engine::registerWidgetTypes();
    Games::UI::RegisterUITypes();
    testing_support::TestRuntime rt;
    const char* view = R"({ "name": "%s", "components": [ { "type": "Canvas" }, { "type": "%s" } ],
                            "children": [ { "name": "Content",
                                            "components": [ { "type": "CanvasGroup" } ] } ] })";
    auto viewJson = [&](const char* name, const char* type) {
        // Holds the template with the short names used here; snprintf would cut a longer result
        // off at the buffer's end, leaving broken JSON.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, view, name, type);
        return std::string(buffer);
    };
    const std::string text = R"({ "objects": [ )" + viewJson("Splash", "Screen") + ", " +
                             viewJson("Menu", "Screen") + ", " + viewJson("Quit", "Popup") + R"(,
          { "name": "ViewController", "components": [ { "type": "ViewController",
              "initScreen": "SplashScreen",
              "screens": [ { "screen": "Splash", "screenName": "SplashScreen" },
                           { "screen": "Menu", "screenName": "MainMenuScreen",
                             "hasNavBar": true } ],
              "popups": [ { "popup": "Quit", "popupName": "QuitPopUp" } ],
              "toast": "Quit" } ] } ] })";
    rt.runtime.setScene(engine::loadSceneFromText(text, "views.json"));
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning) + rt.log.count(engine::LogLevel::Error), 0)
        << rt.log.text();
    rt.step();
    auto& c = ViewController::Instance.get();
    ASSERT_EQ(c.screens.size(), 2u);
    EXPECT_TRUE(c.screens[1].hasNavBar);
    EXPECT_EQ(c.CurrentView().tryGet(), rt.scene().find("Splash")->getComponent<Screen>());

    engine::Object& o = c.object();
    engine::TypeRegistry::invoke(o, "ViewController", "ChangeView",
                                 {engine::Argument(std::string("MainMenuScreen"))});
    EXPECT_EQ(c.CurrentView().tryGet(), rt.scene().find("Menu")->getComponent<Screen>());
    // Enum arguments may be given as a name or as a number. The value 2 stands for QuitPopUp here,
    // since the popup in the only row opens.
    engine::TypeRegistry::invoke(o, "ViewController", "ShowPopup",
                                 {engine::Argument(std::int32_t{2})});
    EXPECT_TRUE(c.popups[0].popup->isActive);
    // A word that is no screen name at all fails while the argument is converted, with
    // invalid_argument. A real name without a row would get as far as the lookup and throw
    // out_of_range.
    EXPECT_THROW(engine::TypeRegistry::invoke(o, "ViewController", "ChangeView",
                                              {engine::Argument(std::string("Nowhere"))}),
                 std::invalid_argument);
}

} // namespace
