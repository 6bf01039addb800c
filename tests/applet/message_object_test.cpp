#include "applet/message_object.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "applet/recording_host.h"

namespace RoriZazurOZ {
namespace {

constexpr MessageStruct kFull{2,      "Applet",   "to", "1.0", "to-7", "from", "2.0", "from-8",
                              "Name", "<a>b</a>", 1,    0,     1,      "r9",   1};

TEST(MessageObject, WritesEveryFieldAndReadsAllButTheExternalFlagBack) {
    MessageObject message(kFull);
    EXPECT_EQ(MessageObject(message.convertToMessageStruct()), message);

    const std::string xml = message.ConvertToXMLString();
    EXPECT_EQ(compact(xml),
              "<command><requestID>r9</requestID><targetType>Applet</targetType><targetID>to</targetID>"
              "<targetVersion>1.0</targetVersion><targetInstanceID>to-7</targetInstanceID><sourceID>from</sourceID>"
              "<sourceVersion>2.0</sourceVersion><sourceInstanceID>from-8</sourceInstanceID><message>Name</message>"
              "<isAsync>true</isAsync><enableLog>false</enableLog><mainThread>true</mainThread>"
              "<isMsgExternal>true</isMsgExternal><xmlData><a>b</a></xmlData></command>");
    message.isMsgExternal = false;
    EXPECT_EQ(MessageObject(xml), message);
}

TEST(MessageObject, TheRequestIdExistsFromVersionTwo) {
    MessageStruct old = kFull;
    old.version = 1;
    EXPECT_EQ(MessageObject(old).requestID, "");
}

TEST(MessageObject, AnyBodySurvivesTheXmlForm) {
    for (const char* body : {"", "plain", "a<b", "a&amp;b & c", "<unclosed>", "<a>1 &lt; 2</a>",
                             "<command><message>inner</message><xmlData>x</xmlData></command>"}) {
        MessageObject message;
        message.xmlData = body;
        const MessageObject read(message.ConvertToXMLString());
        EXPECT_EQ(read.xmlData, body);
        EXPECT_EQ(read, message);
    }
}

TEST(MessageObject, WhatCannotBeReadKeepsItsDefault) {
    for (const std::string xml :
         {"", "<command>", "<command><isAsync>TRUE</isAsync><enableLog>no</enableLog></command>"}) {
        const MessageObject message(xml);
        EXPECT_EQ(message, MessageObject()) << xml;
        EXPECT_EQ(message.targetType, "Invalid");
    }
}

}  // namespace
}  // namespace RoriZazurOZ
