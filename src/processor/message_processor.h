// Receives every message of the host and drives the session: start-up, sign-in, load, sign-out and shut-down.
//
// One process-wide object. Handlers run on the host thread that delivered the message, several at a time; each group
// of them has a source file of its own. Any thread may call the public operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "applet/process_message_manager.h"
#include "context/panels.h"

namespace RoriZazurOZ {

class DovrelBLMessageProcessor final : public ProcessMessageManager {
public:
    static DovrelBLMessageProcessor* GetInstance();

    int initialize(const char* argumentXml, InitializationStructure* init) override;
    int finalize(const char* text) override;

    // Asks every loop of the session to stop and joins the time-string thread. Always true.
    bool resetThreadHandles();

    // The folder of the module's dictionaries, for the localisation service.
    std::string dictionaryPath() const;
    // Milliseconds since the epoch by the server's clock, or by the local one until the server has reported.
    std::int64_t serverNowMs() const;

    // --- To the view. Nothing is sent while it has quit; see also context/view_message.h.

    bool hasViewQuit() const { return m_bUIQuit; }
    void contentForHTML(const std::string& envelope, bool async);
    // The same for an envelope that is already taken apart; `htmlData` is well-formed and goes out as it is.
    void sendToView(const std::string& name, std::string htmlData);
    void switchTabOnClick(const std::string& panelId);
    void headerBarMessage(const std::string& text, int colour);
    void sendMessageToContainerToOpenURSection(const std::string& note);
    void switchToTimelineAndShowVeziVavov();

    // Marks the guide step of the tab named by the body's `TabId` as done, and switches to that tab if asked.
    ProcessMessageOutput guideClicked(const std::string& body, bool switchTab);
    // Switches to a panel on behalf of a notification: its guide step is done, but no guide event is reported.
    void openPanelFromAction(PanelToOpen panel);
    // If the view has quit and the clicked toast may bring it up, has `panel` opened once the view is ready again.
    void rememberPanelForClosedView(PanelToOpen panel);

    // --- To the host's services.

    std::string sendSyncMessageToACE(const std::string& message, const std::string& body);
    // Shows the container's network-error alert without a retry button.
    void PYX_NETWORK_ERROR_WithoutCallback(const std::string& text);

private:
    DovrelBLMessageProcessor();
    ~DovrelBLMessageProcessor() override;

    std::atomic<bool> m_bUIQuit = false;
};

}  // namespace RoriZazurOZ
