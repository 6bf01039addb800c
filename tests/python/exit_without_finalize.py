#!/usr/bin/env python3
"""A host in Python exits without `finalize` while its threads are inside the module and the module's threads are
inside its callbacks. As the interpreter exits it ends each of those threads with pthread_exit, inside the module's
call or its own callback; every run must exit cleanly.

Usage: exit_without_finalize.py MODULE [RUNS]"""
import concurrent.futures
import ctypes
import os
import subprocess
import sys
import tempfile
import threading
import time
from ctypes import CFUNCTYPE, POINTER, Structure, c_bool, c_char_p, c_int, c_int32, c_uint8, c_void_p


class Message(Structure):
    _fields_ = [(name, c_char_p) for name in ("targetType", "targetID", "targetVersion", "targetInstanceID",
                                              "sourceID", "sourceVersion", "sourceInstanceID", "message", "xmlData")]
    _fields_ = [("version", c_int32)] + _fields_ + [("isAsync", c_uint8), ("enableLog", c_uint8),
                                                    ("mainThread", c_uint8), ("requestID", c_char_p),
                                                    ("isMsgExternal", c_uint8)]


FreeReply = CFUNCTYPE(c_bool, c_void_p)
Send = CFUNCTYPE(c_void_p, POINTER(Message), POINTER(FreeReply))
Log = CFUNCTYPE(None, c_int, c_char_p, c_char_p, c_char_p, c_char_p, c_char_p)  # the rest is not read


class Callbacks(Structure):
    _fields_ = [("reserved0", c_void_p), ("send", Send), ("log", Log), ("reserved3", c_void_p),
                ("reserved4", c_void_p)]


ARGUMENTS = (b"<CommandLineArguments><appletID>VeziVavov_BL</appletID><appletVersion>1.0</appletVersion>"
             b"<appletInstanceID>home-1</appletInstanceID><appletDIR>/tmp</appletDIR><isHighDPI>false</isHighDPI>"
             b"</CommandLineArguments>")
SESSIONS = [[("OvraContainer_BL", b"SignInComplete"), ("ZureDivuv_OV", b"onDocumentReady")],
            [("OvraContainer_BL", b"SigningOut"), ("OvraContainer_BL", b"SignedOut")],
            [("ZureDivuv_OV", b"onDocumentReady"), ("ZureDivuv_OV", b"scrollEnd")]]


def play(module_path):
    module = ctypes.CDLL(module_path)
    module.processMessage.restype = c_void_p
    inside = {"host": threading.Event(), "module": threading.Event()}

    def on_message(message, free_reply):
        own = not isinstance(threading.current_thread(), threading._DummyThread)
        inside["host" if own else "module"].set()
        time.sleep(0.002)  # a host that takes its time, so that threads are inside when it exits
        return None

    callbacks = Callbacks(send=Send(on_message), log=Log(lambda *line: None))
    # The module's threads may call them until the process has gone, after the interpreter has freed what it held.
    ctypes.pythonapi.Py_IncRef(ctypes.py_object(callbacks))  # and with it the functions
    assert module.initialize(ARGUMENTS, ctypes.byref(callbacks)) == 1

    def send_for_ever(messages):
        while True:
            for source, name in messages:
                message = Message(version=2, targetType=b"Applet", targetID=b"VeziVavov_BL", targetVersion=b"1.0",
                                  targetInstanceID=b"home-1", sourceID=source.encode(), sourceVersion=b"1.0",
                                  sourceInstanceID=b"peer-1", message=name, xmlData=b"<noxml/>", requestID=b"")
                module.processMessage(ctypes.byref(message), None)
                time.sleep(0.001)  # leaves the processor to the module's threads too, as on a crowded machine

    for messages in SESSIONS:
        threading.Thread(target=send_for_ever, args=(messages,), daemon=True).start()
    # The bound only tells a module that never calls back from one that is slow to, as on a crowded processor.
    for kind, event in inside.items():
        assert event.wait(120), f"no {kind} thread came inside a callback"
    # Returns without finalize.


def run_once(module_path):
    with tempfile.TemporaryDirectory() as home:
        child = subprocess.run([sys.executable, __file__, module_path, "0"], capture_output=True, timeout=300,
                               env={**os.environ, "HOME": home})
    return child.returncode == 0 and not child.stderr, f"exit {child.returncode}: {child.stderr[-500:]!r}"


def main():
    module_path, runs = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 50
    if runs == 0:
        return play(module_path)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(run_once, [module_path] * runs))
    for clean, how in results:
        if not clean:
            print(how)
    print(f"{sum(clean for clean, _ in results)} of {runs} runs exited cleanly")
    return 0 if all(clean for clean, _ in results) else 1


if __name__ == "__main__":
    sys.exit(main())
