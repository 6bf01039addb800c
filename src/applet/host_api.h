/* The boundary between a host and the Home panel module. Plain C; a host needs no other header.
 *
 * The host calls `initialize` once, then `processMessage` any number of times and from any threads, then `finalize`.
 * The module calls the host's callbacks from the host's threads and from its own, concurrently. No callback is called
 * once `finalize` has returned from a thread of the host, except on behalf of a later call by the host.
 *
 * Calling back in. The module calls the host with none of its locks held. So the host may call `processMessage` or
 * `finalize` from inside any callback, on any thread, at any time from `initialize` on, and several of its threads may
 * do so at once. A callback may also wait for another of the host's threads that is inside `processMessage`, as a host
 * does that hands a call to the thread that runs its view: every call but `finalize` may come while a callback waits
 * for the calling thread, since none of them waits for a thread of the module. A message that comes while
 * `initialize` is under way, from one of its callbacks or from another thread, is answered as one that comes before
 * `initialize` (with the empty reply). A sign-in, a sign-out, a shut-down, the retry after a network error and every
 * other message that resets the session stop the module's threads without waiting for them; a thread of the module's
 * own joins them once they end, and `finalize` joins whatever is left. Session messages are handled one at a time, in
 * the order in which they came: one that comes while another thread is handling one is left to the module, and its
 * call returns at once. The thread that is handling one also handles what had been left when it began, and no more:
 * what is left after that is handled by a thread of the module's own, so that no call is kept for long by the
 * messages of other threads. Session messages that are left may be merged: a later sign-in, sign-out, shut-down,
 * network retry or `finalize` makes a load that the view's "onDocumentReady" left before it moot; a later shut-down,
 * sign-out or `finalize` one left before it; a later sign-in or sign-out a sign-in; and a later sign-out or network
 * retry one of its own kind. What each message says of the user and the view counts at once, in the order in which
 * they came. So however fast they come, what waits is a few steps at most, and the state that the last one asks for is
 * reached once the work under way ends; the messages that a step sends go out as if the moot ones had never come.
 * `finalize` from a thread of the host handles what had been left when it began, and its own stop, and joins the
 * module's threads; it does not wait for what other threads send after it began, which is handled as messages that
 * come after `finalize`. A `finalize`
 * made from inside a callback stops the session and returns 1, but cannot wait for the module's threads, which may be
 * waiting for that very thread: the host calls `finalize` once more, from a thread of its own, and that call waits for
 * the session's work and joins them. So a host must not make a callback wait for the thread that calls `finalize`. The
 * log function must not call into the module.
 *
 * Ending a thread. The host may end a thread, its own or the module's, inside any callback: pthread_exit, a
 * cancellation, or an interpreter that ends each thread that calls into it once it is exiting. What the thread held in
 * the module is given back as its stack unwinds, and the module's other threads, a later `finalize` from another
 * thread and the end of the process go on as if the callback had returned; the message of that callback is lost.
 *
 * Sessions. Nothing of a session that has ended reaches the view, the tray or the dock once its sign-out or reset has
 * sent its own messages, whichever thread of the module would send it: no item, toast, header or badge. What the
 * session left with a service (a preference, an analytics event) is still delivered.
 *
 * Order. The asynchronous messages to one receiver arrive in the order in which the module sent them, one callback at a
 * time, though not always on the thread that caused them: while one of them is being delivered, later ones wait in the
 * module, and the next thread to leave the module's locks behind sends them, or, once that thread has sent a share,
 * a thread of the module's own. Their reply is then not seen. A callback
 * that waits for a later message to the same receiver waits for ever; one that waits for a message to another receiver
 * does not. A message that the module does not wait for, such as a stored preference or an analytics event, goes the
 * same way whatever its `isAsync` says. Synchronous messages, whose reply the module needs, are sent at once on the
 * thread that needs them, so they may reach a receiver before asynchronous ones that the module sent it earlier.
 *
 * Texts are NUL-terminated UTF-8 and, replies apart, are borrowed for the duration of the call. Flags hold 0 or 1.
 */
#ifndef RORIZAZUROZ_HOST_API_H
#define RORIZAZUROZ_HOST_API_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One message, in either direction. Only `requestID` may be null. */
typedef struct MessageStruct {
    int32_t version;        /* 2 in every message that the module sends */
    const char* targetType; /* "Core", "Applet", "Container", "CmdCtr" or "ProcessExe" */
    const char* targetID;
    const char* targetVersion;
    const char* targetInstanceID;
    const char* sourceID;
    const char* sourceVersion;
    const char* sourceInstanceID;
    const char* message; /* the message's name */
    const char* xmlData; /* its body, XML as a rule */
    uint8_t isAsync;     /* the sender does not wait for an answer */
    uint8_t enableLog;
    uint8_t mainThread;    /* the sender asks for delivery on the receiver's main thread */
    const char* requestID; /* read from version 2 on */
    uint8_t isMsgExternal;
} MessageStruct;

/* Releases a reply text. The result is ignored. */
typedef bool (*FreeBufferFn)(const void* buffer);

/* Delivers a message and returns the reply, or null for none. If the callee leaves a function in `*freeReply`, the
 * caller passes it the reply exactly once after use; otherwise the reply is not the caller's to free. */
typedef const char* (*SendMessageFn)(const MessageStruct* message, FreeBufferFn* freeReply);

/* Logs one line. Levels: 10 trace, 20 debug, 30 info, 40 warning, 50 error. `format` uses only "%s" and "%d". */
typedef void (*LogMessageFn)(int level, const char* module, const char* component, const char* context1,
                             const char* context2, const char* format, ...);

/* The host's callbacks, copied during `initialize`. Either may be null. */
typedef struct InitializationStructure {
    void* reserved0;
    SendMessageFn sendMessageFn;
    LogMessageFn logMessageFn;
    void* reserved3;
    void* reserved4;
} InitializationStructure;

#define RORIZAZUROZ_EXPORT __attribute__((visibility("default")))

/* Starts the module. `argumentsXml` is a <CommandLineArguments> element with the children appletID, appletVersion,
 * appletInstanceID, appletDIR and isHighDPI. Returns 1, or 0 on failure or for a null argument. */
RORIZAZUROZ_EXPORT int initialize(const char* argumentsXml, InitializationStructure* host);

/* Handles a message on the calling thread; the reply, never null, is handed over as for SendMessageFn. It is empty
 * for an unknown name and "InvalidArguments" when a required text is null. `freeReply` may be null; the reply is then
 * valid until the calling thread's next call. */
RORIZAZUROZ_EXPORT const char* processMessage(const MessageStruct* message, FreeBufferFn* freeReply);

/* Stops the module and joins its threads. From inside a callback it only stops them, and a later call from a thread of
 * the host joins them (see above). `reason` is only logged. Returns 1, or 0 on failure or for a null argument. */
RORIZAZUROZ_EXPORT int finalize(const char* reason);

#ifdef __cplusplus
}
#endif

#endif /* RORIZAZUROZ_HOST_API_H */
