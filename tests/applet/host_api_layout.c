/* Compiled as plain C and never run: the layouts that hosts are built against. */
#include <stddef.h>

#include "applet/host_api.h"

#define FOR_POINTER_SIZE(on32, on64) (sizeof(void*) == 4 ? (on32) : (on64))
#define CHECK_SIZE(type, on32, on64) _Static_assert(sizeof(type) == FOR_POINTER_SIZE(on32, on64), #type)
#define CHECK_OFFSET(type, field, on32, on64) \
    _Static_assert(offsetof(type, field) == FOR_POINTER_SIZE(on32, on64), #field)

CHECK_SIZE(InitializationStructure, 20, 40);
CHECK_OFFSET(InitializationStructure, reserved0, 0, 0);
CHECK_OFFSET(InitializationStructure, sendMessageFn, 4, 8);
CHECK_OFFSET(InitializationStructure, logMessageFn, 8, 16);
CHECK_OFFSET(InitializationStructure, reserved3, 12, 24);
CHECK_OFFSET(InitializationStructure, reserved4, 16, 32);

CHECK_SIZE(MessageStruct, 52, 104);
CHECK_OFFSET(MessageStruct, version, 0, 0);
CHECK_OFFSET(MessageStruct, targetType, 4, 8);
CHECK_OFFSET(MessageStruct, targetID, 8, 16);
CHECK_OFFSET(MessageStruct, targetVersion, 12, 24);
CHECK_OFFSET(MessageStruct, targetInstanceID, 16, 32);
CHECK_OFFSET(MessageStruct, sourceID, 20, 40);
CHECK_OFFSET(MessageStruct, sourceVersion, 24, 48);
CHECK_OFFSET(MessageStruct, sourceInstanceID, 28, 56);
CHECK_OFFSET(MessageStruct, message, 32, 64);
CHECK_OFFSET(MessageStruct, xmlData, 36, 72);
CHECK_OFFSET(MessageStruct, isAsync, 40, 80);
CHECK_OFFSET(MessageStruct, enableLog, 41, 81);
CHECK_OFFSET(MessageStruct, mainThread, 42, 82);
CHECK_OFFSET(MessageStruct, requestID, 44, 88);
CHECK_OFFSET(MessageStruct, isMsgExternal, 48, 96);
