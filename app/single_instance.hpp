#pragma once
// One client per user session. On Windows the first start holds the session's client mutex for its
// life (the installer and the uninstaller look for it by the same name); a later start brings the
// running client's window to the front and ends before it makes a window or starts a backend.
// Elsewhere every start is the first.

namespace veltrano {

class SingleInstance {
public:
    // Claims the session; when another client holds it, hands over to that client.
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another client runs: this process should end at once, with status 0.
    bool first() const { return first_; }

private:
    bool first_ = true;
    void* mutex_ = nullptr;
    void* published_ = nullptr;
};

}  // namespace veltrano
