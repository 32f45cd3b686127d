/*
 * Checks how a text script becomes a list of commands and how the app then plays that list one
 * frame at a time. The parsing tests look at command kinds, arguments, source line numbers and the
 * log text for refused scripts. The playback test hands a parsed script to the app through its run
 * options, and a Recorder stands in as touch and key sink, stamping each event with the current
 * frame. That frame number is a local of the test which the stepping loop advances, so the
 * expected strings show both what happened and when.
 */
#include <algorithm>

#include "app_test_support.h"
#include "platform/Script.h"

using platform::Script;
using platform::ScriptCommand;
using testsupport::AppFixture;

namespace {

class ScriptTest : public AppFixture {};

TEST_F(ScriptTest, ParsesEveryCommandAndSplitsTaps) {
  auto s = Script::parse(
      "# a comment\n"
      "\n"
      "wait 3\n"
      "  down 10 20.5  \n"
      "move -1 2e2\n"
      "up\n"
      "tap 5 6\n"
      "key escape\n"
      "key a\n"
      "key space\n"
      "screenshot out dir/shot 1.png\n"
      "background\n"
      "foreground\n"
      "quit\n",
      "s.txt");
  // Stops the test here on a failed parse, since the checks below dereference the result.
  ASSERT_TRUE(s);
  using K = ScriptCommand::Kind;
  // One tap line becomes three commands, Down, Wait and Up, so the list is longer than the script.
  // A key line gives Key for a named key such as escape, but Text for a or space, which type a
  // character.
  std::vector<K> kinds;
  for (const auto& c : s->commands()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Wait, K::Down, K::Move, K::Up, K::Down, K::Wait, K::Up, K::Key, K::Text, K::Text,
                                   K::Screenshot, K::Background, K::Foreground, K::Quit}));
  const auto& c = s->commands();
  EXPECT_EQ(c[0].frames, 3);
  EXPECT_FLOAT_EQ(c[1].y, 20.5f);
  EXPECT_FLOAT_EQ(c[2].x, -1.f);
  EXPECT_FLOAT_EQ(c[2].y, 200.f);
  EXPECT_EQ(c[5].frames, 1);
  EXPECT_EQ(c[7].text, "escape");
  EXPECT_EQ(c[9].text, " ");
  EXPECT_EQ(c[10].text, "out dir/shot 1.png");
  EXPECT_EQ(c[4].line, 7);
}

TEST_F(ScriptTest, LinesOfAnyWhiteSpaceAreBlank) {
  for (const char* blank : {"\v", "\f", " \v\f\t ", "\r"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(blank)));
    auto s = Script::parse(std::string(blank) + "\nwait\v2\f\n", "blank.txt");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->commands().size(), 1u);
    EXPECT_EQ(s->commands()[0].frames, 2);
  }
}

TEST_F(ScriptTest, AnyMalformedLineRefusesTheWholeScript) {
  struct Case {
    const char* text;
    const char* why;
  };
  // The cases cover wrong argument counts, values that are not usable numbers (nan included), and
  // touch order: up and move need an earlier down, and neither down nor tap may start while a
  // touch is down.
  const std::vector<Case> cases = {
      {"wait\n", "wait needs"},
      {"wait -2\n", "wait needs"},
      {"wait 1.5\n", "wait needs"},
      {"down 1\n", "two numbers"},
      {"down 1 2 3\n", "two numbers"},
      {"tap x 2\n", "two numbers"},
      {"down nan 2\n", "two numbers"},
      {"up\n", "up without"},
      {"move 1 2\n", "move without"},
      {"down 1 2\ndown 3 4\n", "already down"},
      {"down 1 2\ntap 3 4\n", "already down"},
      {"key\n", "key needs"},
      {"key f13\n", "unknown key"},
      {"screenshot\n", "needs a file"},
      {"quit now\n", "takes nothing"},
      {"jump 1 2\n", "unknown command"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the messages of the previous case, which could otherwise satisfy the checks below.
    platform::clearLog();
    // A good first line does not save it: the script is refused whole.
    EXPECT_FALSE(Script::parse(std::string("wait 1\n") + c.text, "bad.txt"));
    EXPECT_TRUE(logged(c.why));
    // The error names the last line of the case (after the good first line).
    std::string text = c.text;
    int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_TRUE(logged("bad.txt:" + std::to_string(lastLine) + ":"));
  }
  platform::clearLog();
  EXPECT_FALSE(Script::load(dir.file("missing.txt")));
  EXPECT_TRUE(logged("missing.txt"));
}

// Writes each event as the frame number, a space and a description. The frame is read through the
// pointer when the event arrives, so the int must outlive the recorder.
struct Recorder : platform::TouchSink, platform::KeySink {
  std::vector<std::string> events;
  int* frame;
  explicit Recorder(int* f) : frame(f) {}
  void put(const std::string& s) { events.push_back(std::to_string(*frame) + " " + s); }
  // A script's touch is the mouse's.
  void mouse(platform::TouchPhase p, float x, float y, int) override {
    // Coordinates are cut to whole numbers to keep the expected strings short, and a move records
    // only x.
    if (p == platform::TouchPhase::Began) put("began " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    else put("moved " + std::to_string(int(x)));
  }
  void mouseLifted() override { put("lifted"); }
  void finger(platform::TouchPhase, int64_t, float, float) override { put("finger"); }
  void cancelAll() override {}  // the life cycle's, not the script's
  void keyPressed(const std::string& n) override { put("key " + n); }
  void textInput(const std::string& t) override { put("text " + t); }
};

struct FrameCounter : platform::FrameDriver {
  int* frame;
  explicit FrameCounter(int* f) : frame(f) {}
  void tick() override {}
  void draw() override {}
  bool isAnimating() const override { return true; }
};

TEST_F(ScriptTest, PlaysFrameByFrame) {
  auto s = Script::parse(
      "down 10 20\n"
      "wait 2\n"
      "move 30 20\n"
      "up\n"
      "tap 5 6\n"
      "key return\n"
      "key q\n"
      "screenshot a.png\n"
      "key escape\n"
      "wait 1\n"
      "background\n"
      "wait 1\n"
      "foreground\n"
      "quit\n");
  ASSERT_TRUE(s);
  int frame = 0;
  Recorder rec(&frame);
  FrameCounter driver(&frame);
  testsupport::RecordingDelegate d;
  app().setTouchSink(&rec);
  app().setKeySink(&rec);
  app().setFrameDriver(&driver);
  app().setScreenshotHandler([&](const std::string& p) { rec.put("screenshot " + p); });
  platform::RunOptions o;
  o.fixedStep = true;
  // The options hold the script by shared pointer, so the parsed one is copied into a shared
  // object.
  o.script = std::make_shared<Script>(*s);
  app().launchForTest(d, {}, o);
  // The limit of 20 frames ends the loop even if quit never takes effect.
  for (frame = 0; frame < 20 && !app().hasEnded(); ++frame) app().stepForTest();
  // A wait of 2 after frame 0 puts the move in frame 2, and the tap's own wait puts its lift in
  // frame 3. The screenshot also ends its frame's commands: escape comes in frame 4 although no
  // wait stands between them.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"0 began 10,20", "2 moved 30", "2 lifted", "2 began 5,6", "3 lifted",
                                                  "3 key return", "3 text q", "3 screenshot a.png", "4 key escape"}));
  // The first resign and background come from the background command. The last three calls come
  // from quit, which takes the app through the background before it terminates.
  EXPECT_EQ(d.calls, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active",
                                               "resign", "background", "terminate"}));
  EXPECT_EQ(frame, 7);  // quit at the end of frame 6
}

}  // namespace
