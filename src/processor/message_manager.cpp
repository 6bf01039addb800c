#include "applet/process_message_manager.h"

namespace RoriZazurOZ {

ProcessMessageManager& GetMessageManager() {
    static ProcessMessageManager manager;
    return manager;
}

}  // namespace RoriZazurOZ
