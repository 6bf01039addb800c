/*
 * Calls the applet's exported `initialize`, `processMessage` and `finalize` as a host would, with
 * a `TestManager` answering behind them and a `RecordingHost` collecting what is logged.
 * `GetMessageManager` at the end supplies one static manager for the whole program, so its state
 * outlasts a test, and `SetUp` initializes it again with the new test's host. Replies are checked
 * together with the free function that the call leaves in the slot, since the two decide who owns
 * the text.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/host_api.h"
#include "applet/process_message_manager.h"
#include "applet/recording_host.h"

namespace RoriZazurOZ {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// An array with a fixed address, so that a test can tell this very text from a copy of it.
constexpr char kStaticReply[] = "Success";

// Its handlers cover a reply that points to static text, one built from the message body, and one
// naming the instance that answered. The text "throw" makes `initialize`, `finalize` or Echo
// throw.
class TestManager : public ProcessMessageManager {
public:
    int initialize(const char* argumentsXml, InitializationStructure* host) override {
        // Builds a `std::string` from the pointer, so a null must have been turned away before
        // this call.
        throwIfAsked(argumentsXml);
        registerHandler("Static", &TestManager::answerStatic);
        registerHandler("Echo", &TestManager::echo);
        registerHandler("Instance", &TestManager::nameInstance);
        return ProcessMessageManager::initialize(argumentsXml, host);
    }

    int finalize(const char* reason) override {
        throwIfAsked(reason);
        ProcessMessageManager::finalize(reason);
        return 1;
    }

    // Further instances are of the same type, so they know the same three handlers.
    std::unique_ptr<ProcessMessageManager> createNewInstance() override { return std::make_unique<TestManager>(); }

private:
    static void throwIfAsked(const std::string& text) {
        if (text == "throw") {
            throw std::runtime_error("asked to");
        }
    }

    ProcessMessageOutput answerStatic(const std::string&) { return kStaticReply; }
    ProcessMessageOutput nameInstance(const std::string&) { return appletInstanceID(); }
    ProcessMessageOutput echo(const std::string& body) {
        throwIfAsked(body);
        return body;
    }
};

// What an earlier call left in the host's slot.
bool staleFree(const void*) {
    return false;
}

class Exports : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::initialize(kArguments, &host.callbacks), 1); }

    static MessageStruct incoming(const char* name, const char* body = "", const char* instance = "") {
        // The values follow the order of the struct's fields: `instance` lands in
        // `targetInstanceID`, `name` in `message` and `body` in `xmlData`. The struct holds bare
        // pointers, so the strings must outlive it.
        return {2, "Applet", "", "", instance, "", "", "", name, body};
    }

    const char* deliver(const MessageStruct& message) {
        // Filled with a wrong function first, so that a null afterwards proves that the call
        // itself cleared the slot.
        slot = staleFree;
        return ::processMessage(&message, &slot);
    }

    static std::string instanceReachedBy(const std::string& id) {
        const MessageStruct message = incoming("Instance", "", id.c_str());
        // The return type copies the reply into a string at once, so nothing keeps the pointer.
        return ::processMessage(&message, nullptr);
    }

    static constexpr const char* kArguments =
        "<CommandLineArguments><appletInstanceID>main</appletInstanceID></CommandLineArguments>";

    RecordingHost host;
    FreeBufferFn slot = nullptr;
};

TEST_F(Exports, LogStartAndEndAndRefuseNullArguments) {
    EXPECT_EQ(::initialize(nullptr, &host.callbacks), 0);
    EXPECT_EQ(::initialize(kArguments, nullptr), 0);
    EXPECT_EQ(::finalize(nullptr), 0);
    EXPECT_EQ(::finalize("100%s"), 1);
    // Exactly two lines: the first comes from `SetUp`, and the refused calls add none. The "%s"
    // has to arrive unchanged, which shows that the reason is not used as a format.
    EXPECT_THAT(host.log,
                ElementsAre(std::string("30 [] Initialize called: ") + kArguments, "30 [] Finalize called: 100%s"));
}

TEST_F(Exports, RunWithoutCallbacks) {
    // Drops the line that `SetUp` caused, so that the log can only stay empty if the second
    // `initialize` replaced the callbacks.
    host.log.clear();
    InitializationStructure mute{};
    EXPECT_EQ(::initialize(kArguments, &mute), 1);
    EXPECT_STREQ(deliver(incoming("Unknown")), "");
    EXPECT_EQ(GetMessageManager().sendSyncMessageToCore("Ping", ""), "");
    EXPECT_EQ(::finalize(""), 1);
    EXPECT_THAT(host.log, IsEmpty());
}

TEST_F(Exports, OnlyABuiltReplyIsTheHostsToFree) {
    // Compares addresses, not characters: the host must get the handler's own array.
    EXPECT_EQ(static_cast<const void*>(deliver(incoming("Static"))), kStaticReply);
    EXPECT_EQ(slot, nullptr);

    // An Echo of an empty body and a message without a handler both give an empty reply, for which
    // there is nothing to free.
    for (const char* name : {"Echo", "Unknown"}) {
        EXPECT_STREQ(deliver(incoming(name)), "") << name;
        EXPECT_EQ(slot, nullptr) << name;
    }

    const char* const built = deliver(incoming("Echo", "<a>built</a>"));
    EXPECT_STREQ(built, "<a>built</a>");
    // An assertion that ends the test, because the next line calls through `slot`.
    ASSERT_EQ(slot, freeOutputBuffer);
    EXPECT_TRUE(slot(built));
}

TEST_F(Exports, AMissingTextIsInvalidAndClearsTheSlot) {
    for (const auto text : {&MessageStruct::targetType, &MessageStruct::targetID, &MessageStruct::targetVersion,
                            &MessageStruct::targetInstanceID, &MessageStruct::sourceID, &MessageStruct::sourceVersion,
                            &MessageStruct::sourceInstanceID, &MessageStruct::message, &MessageStruct::xmlData}) {
        // Made anew on each pass, so that just one field is null at a time.
        MessageStruct message = incoming("Static");
        message.*text = nullptr;
        EXPECT_STREQ(deliver(message), "InvalidArguments");
        EXPECT_EQ(slot, nullptr);
    }
}

TEST_F(Exports, AHostWithoutASlotStillGetsItsReply) {
    const MessageStruct message = incoming("Echo", "a reply too long for a short string");
    EXPECT_STREQ(::processMessage(&message, nullptr), message.xmlData);
    EXPECT_STREQ(::processMessage(nullptr, nullptr), "InvalidArguments");
}

TEST_F(Exports, ExceptionsAreLoggedAndGoNoFurther) {
    EXPECT_STREQ(deliver(incoming("Echo", "throw")), "");
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(::initialize("throw", &host.callbacks), 0);
    // The override throws before it reaches the base class, so the manager is not finalized by
    // this call.
    EXPECT_EQ(::finalize("throw"), 0);
    for (const std::string function : {"initialize", "processMessage", "finalize"}) {
        EXPECT_THAT(host.log, Contains("50 [VeziVavov_BL] " + function + " : exception caught: asked to"));
    }
}

TEST_F(Exports, AnInstanceGetsItsOwnMessagesWhileItExists) {
    EXPECT_EQ(ProcessMessageManager::getInstance("second", false), nullptr);
    ProcessMessageManager* const second = ProcessMessageManager::getInstance("second", true);
    EXPECT_EQ(ProcessMessageManager::getInstance("second", true), second);
    const std::string generated = ProcessMessageManager::getInstance("", true)->appletInstanceID();
    EXPECT_EQ(generated.size(), 36U);

    EXPECT_EQ(instanceReachedBy("second"), "second");
    EXPECT_EQ(instanceReachedBy(generated), generated);
    // An ID that no instance has falls back to the main one, whose ID came from `kArguments`.
    EXPECT_EQ(instanceReachedBy("other"), "main");

    EXPECT_TRUE(ProcessMessageManager::removeInstance(second));
    // The instance is already gone, so removing it again, now by ID, reports false.
    EXPECT_FALSE(ProcessMessageManager::removeInstance("second"));
    EXPECT_EQ(instanceReachedBy("second"), "main");

    ::finalize("");
    // `finalize` has ended the remaining instance as well, while the main one still answers.
    EXPECT_EQ(instanceReachedBy(generated), "main");
}

}  // namespace

// Stands outside the unnamed namespace so that code in other source files links to it. The manager
// is built on the first call.
ProcessMessageManager& GetMessageManager() {
    static TestManager manager;
    return manager;
}

}  // namespace RoriZazurOZ
