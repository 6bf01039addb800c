/* The boundary between a host and the Home panel module. Plain C; a host needs no other header. Each function below
 * says from which threads it may come; docs/architecture.md tells how the module keeps its side of these rules.
 *
 * A host must:
 * - call `initialize`, then `processMessage` any number of times, then `finalize`, and so again for each later life;
 * - after a `finalize` made inside a callback, call `finalize` once more from a thread of its own, not in a callback;
 * - never make a callback wait for the thread that calls `finalize`, nor for a later message to the same receiver.
 *
 * A host may rely on this:
 * - Any thread of the host may call, several at once, inside any callback too, at any time from `initialize` on.
 * - The module calls back on the host's threads and on its own, concurrently, and never with a lock of its own held:
 *   its log too, so what a callback may do (see SendMessageFn) a line of the log may do as well.
 * - Every call but `finalize` may come while a callback waits for the calling thread: none waits for a module thread.
 * - Once `finalize` returns outside a callback, no thread of the module runs and nothing of it is in use, but for the
 *   work of calls that came after it began; the module then calls back only on behalf of such a call or a later one.
 * - A callback may end its thread (see SendMessageFn): the rest goes on as if it had returned, and its message is lost.
 * - Session messages (see processMessage) are handled one at a time, in order, and keep no other thread's call long.
 * - One left waiting may be made moot by a later one (docs/architecture.md has which): what it said counts at once, and
 *   what is sent is as if it had never come.
 * - However fast they come, a few steps at most wait, and the last one's state is reached once the work under way ends.
 * - Nothing of an ended session reaches the view, the tray or the dock once its sign-out or reset has sent its own
 *   messages, but what it left with a service (a preference, an analytics event) is still delivered.
 * - Asynchronous messages reach a receiver one at a time, in the order sent, not always on the thread that caused them.
 * - A synchronous message goes at once, on the thread that needs its reply, and may pass asynchronous ones sent before.
 * - The process may end on any thread, inside a callback or a line of the log too, with or without `finalize`: the
 *   module then waits for no call to the host, and a thread whose callback returns after that, the host's or its own,
 *   waits in it for the end. Its exit handler waits for each of the host's threads that is at work inside the module
 *   until it has returned, but for none that is inside a callback or waits for one that is; a call that comes after
 *   the end began touches nothing and returns at once: the empty reply, 0 from `initialize`, 1 from `finalize`. So
 *   once that handler has returned nothing of the module runs, not even beside the libraries' own exit-time clean-ups
 *   that follow it; the host's exit handlers that come later need only still the host's own threads.
 * - An `initialize` after `finalize` has returned, as after unloading the module and loading it again, starts a life
 *   that keeps every promise here, however many lives come.
 * - Texts are NUL-terminated UTF-8, borrowed for the call but for replies (see SendMessageFn); flags hold 0 or 1.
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

/* Releases a reply text. The result is ignored. The module calls a host's once for each reply that came with one, on
 * the thread that got the reply, after use and with none of its own locks held. The module's, which `processMessage`
 * hands out, may be called from any thread, inside a callback too, and waits for nothing. */
typedef bool (*FreeBufferFn)(const void* buffer);

/* Delivers a message and returns the reply, or null for none. If the callee leaves a function in `*freeReply`, the
 * caller passes it the reply exactly once after use; otherwise the reply is not the caller's to free.
 *
 * The module calls it on a thread of the host, inside one of its calls, or on one of its own, several at once and
 * never with a lock of its own held, so it may call `processMessage` or `finalize` in turn. A synchronous message,
 * whose reply the module needs, comes at once on the thread that needs it, which waits for the reply. Asynchronous
 * messages to one receiver come one at a time, in the order in which the module sent them, though not always on the
 * thread that caused them, and their reply is not seen; a message that the module does not wait for, such as a stored
 * preference or an analytics event, goes the same way whatever its `isAsync` says. So a callback may wait for a thread
 * of the host that is inside a call, or for a message to another receiver, but not for a later message to the same
 * receiver, which would never come, nor for the thread that calls `finalize`.
 *
 * It may end its thread, the host's or the module's: pthread_exit, a cancellation, or an interpreter that ends each
 * thread that calls into it once it is exiting. What the thread held in the module is given back as its stack unwinds,
 * and the module's other threads, a later `finalize` from another thread and the end of the process go on as if the
 * callback had returned; only its message is lost. */
typedef const char* (*SendMessageFn)(const MessageStruct* message, FreeBufferFn* freeReply);

/* Logs one line. Levels: 10 trace, 20 debug, 30 info, 40 warning, 50 error. `format` uses only "%s" and "%d". The
 * module calls it on the host's threads, inside their calls, and on its own, several at once, from the start of
 * `initialize` on, never with a lock of its own held; the lines of one thread come in the order in which it logged
 * them. So, as inside SendMessageFn, it may call `processMessage` or `finalize`, end its thread, or end the process. */
typedef void (*LogMessageFn)(int level, const char* module, const char* component, const char* context1,
                             const char* context2, const char* format, ...);

/* The host's callbacks, copied during `initialize`, so the structure need not outlive that call. Either may be null,
 * and the module then sends, or logs, nothing. Each callback's type says on which threads it comes. */
typedef struct InitializationStructure {
    void* reserved0;
    SendMessageFn sendMessageFn;
    LogMessageFn logMessageFn;
    void* reserved3;
    void* reserved4;
} InitializationStructure;

#define RORIZAZUROZ_EXPORT __attribute__((visibility("default")))

/* Starts the module. `argumentsXml` is a <CommandLineArguments> element with the children appletID, appletVersion,
 * appletInstanceID, appletDIR and isHighDPI. Returns 1, or 0 on failure or for a null argument.
 *
 * The host calls it first, and again only once `finalize` has returned, on a thread of its own and not inside a
 * callback. It waits for no thread of the module, but may call the callbacks: a `processMessage` that comes meanwhile,
 * from one of them or from another thread, gets the empty reply, as one that comes before `initialize`. */
RORIZAZUROZ_EXPORT int initialize(const char* argumentsXml, InitializationStructure* host);

/* Handles a message on the calling thread; the reply, never null, is handed over as for SendMessageFn. It is empty
 * for an unknown name and "InvalidArguments" when a required text is null. `freeReply` may be null; the reply is then
 * valid until the calling thread's next call.
 *
 * Any thread of the host may call it, several at once and from inside any callback, at any time from `initialize` on.
 * It waits for no thread of the module, so it may come while a callback waits for the calling thread, as it does in a
 * host that hands a call to the thread that runs its view. A session message (one that signs in or out, shuts down,
 * retries after a network error or loads the view's document) that comes while another thread handles one is left to
 * the module, and the call returns at once; otherwise the call handles it and what was left before it, and no more. */
RORIZAZUROZ_EXPORT const char* processMessage(const MessageStruct* message, FreeBufferFn* freeReply);

/* Stops the module. `reason` is only logged. Returns 1, or 0 on failure or for a null argument.
 *
 * On a thread of the host, outside any callback, it handles the session messages left before it and its own stop,
 * waits for that work and joins every thread of the module, including one that made an inner `finalize`, once its
 * callback has returned. What other threads send after it began is handled as messages that come after it. Once it
 * returns, no thread of the module runs and nothing of the module is in use but for the work of those messages, and
 * the module calls no callback except on behalf of them or of a later call by the host. So no callback may wait for
 * the thread that calls it.
 *
 * Inside a callback, on any thread, it stops the session and returns 1 at once, since the module's threads may be
 * waiting for that very thread. The host then calls `finalize` once more, from a thread of its own and outside any
 * callback. */
RORIZAZUROZ_EXPORT int finalize(const char* reason);

#ifdef __cplusplus
}
#endif

#endif /* RORIZAZUROZ_HOST_API_H */
