// Edit field: loading onto the engine's edit box, the four callbacks, the maximum length and
// enabling.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/edit_box.h"
#include "engine/files.h"
#include "game/widgets/edit_text.h"
#include "game/xml/xml_node.h"

namespace {

std::vector<std::string> g_heard;

// Notes the field's text at the moment of the call, so the list shows whether the text was updated
// before the callback ran.
void heard(const char* what, cEditText* field) { g_heard.push_back(std::string(what) + ":" + field->text); }
void onStart(cEditText* f) { heard("start", f); }
void onFinish(cEditText* f) { heard("finish", f); }
void onReturn(cEditText* f) { heard("return", f); }
void onChange(cEditText* f) { heard("change", f); }

class EditTextTest : public testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        eng::FileUtils::instance().setSearchPaths({"", "hd"});
        g_heard.clear();
        pugi::xml_document doc;
        doc.load_string(
            "<Edit Ttf='fonts/main.ttf' Text='your name' WindowsSize='300 60' Size='28' Pos='100 200' "
            "Color='10 20 30' ZSort='5' Rotate='15' MaxLenght='4' id='7'/>");
        cXmlNode node(doc.first_child());
        // Created with new, so the test owns this reference until TearDown releases it. The XML
        // document is local to SetUp and is gone by the time a test body runs.
        field = new cEditText();
        ASSERT_TRUE(field->loadXML(&node));
    }
    void TearDown() override {
        field->release();
        // Drained after the release, so objects still waiting in the pool do not live on into the
        // next test.
        eng::AutoreleasePool::current().drain();
    }
    cEditText* field = nullptr;
};

}  // namespace

TEST_F(EditTextTest, LoadSetsUpTheBox) {
    eng::EditBox* box = field->editBox;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), field);
    EXPECT_EQ(box->position(), eng::Vec2(100, 200));
    EXPECT_EQ(box->contentSize(), eng::Size(300, 60));
    EXPECT_EQ(box->placeHolder(), "your name");
    EXPECT_EQ(box->maxLength(), 4);
    EXPECT_EQ(box->returnType(), eng::ReturnType::Done);
    // The box reports its editing to the field, which passes it on to the four callbacks.
    EXPECT_EQ(box->delegate(), field);
    EXPECT_EQ(field->id, 7);
    EXPECT_EQ(field->zsort, 5);
    EXPECT_FLOAT_EQ(box->rotation(), 0);  // "Rotate" is stored, not applied

    // A null node is refused before a box is made, so editBox stays null.
    cEditText none;
    EXPECT_FALSE(none.loadXML(nullptr));
    EXPECT_EQ(none.editBox, nullptr);
}

TEST_F(EditTextTest, CallbacksFollowTheEditing) {
    field->setStartEdit(onStart);
    field->setFinishEdit(onFinish);
    field->setReturnEdit(onReturn);
    field->setChangeEdit(onChange);
    // Text input is a static call that goes to the box in focus, so focus has to come first.
    field->editBox->focus();
    eng::EditBox::textInput("Ann");
    eng::EditBox::textInput("abelle");  // cut at the maximum length of 4
    eng::EditBox::keyReturn();
    // The start callback still sees the loaded text, because nothing has been typed. Each input
    // gives one change, however many letters it has: "Ann" plus "abelle" is cut to "Anna" and
    // reported once. Return ends the editing, so finish comes before return.
    const std::vector<std::string> expect = {"start:your name", "change:Ann", "change:Anna", "finish:Anna",
                                             "return:Anna"};
    EXPECT_EQ(g_heard, expect);
    EXPECT_EQ(field->editBox->text(), "Anna");
}

TEST_F(EditTextTest, AbsentCallbacksAreSkippedAndDisablingEndsEditing) {
    field->editBox->focus();
    eng::EditBox::textInput("Bo");
    EXPECT_EQ(field->text, "Bo");  // stored even without a change callback
    // Registered only after the typing, so the single entry expected below must come from the
    // disabling.
    field->setFinishEdit(onFinish);
    // Disabling takes the focus away, which ends the editing just as return does and fires finish.
    field->activate_action(false);
    EXPECT_FALSE(field->editBox->isEnabled());
    EXPECT_FALSE(field->editBox->hasFocus());
    EXPECT_EQ(g_heard, std::vector<std::string>{"finish:Bo"});
    field->activate_action(true);
    EXPECT_TRUE(field->editBox->isEnabled());
}
