#pragma once
// A fresh folder standing in for every place a program may write to unasked: home, the XDG folders,
// the temporary and runtime folders, the working folder and, on Windows, the user profile's folders.
// Every test program runs in one of its own, so that tests running side by side never meet in a
// shared folder; a test that proves a program keeps no file runs it in another and lists it.

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace veltrano::testing {

class PrivateHome {
public:
    // Made under the temporary folder in force when it is constructed; removed with the object, which
    // first gives back the home variables and working folder that were in force before `enter`.
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool valid() const { return valid_; }
    QString root() const { return dir_.path(); }
    // The folder a program is started in.
    QString work() const;

    // `base` with every home variable pointing inside this folder, for a program to start with.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // Points this process's home variables and working folder here, and so those of the programs it
    // starts from now on.
    void enter();

    // Every file under the folder, by path.
    QStringList files() const;

private:
    QTemporaryDir dir_;
    bool valid_ = false;
    std::optional<QProcessEnvironment> left_;  // what `enter` replaced
    QString left_folder_;
};

// For a test program's main, before its application object: gives the whole process a private home,
// or ends it when there is none to be had.
void enter_private_home(PrivateHome& home);

}  // namespace veltrano::testing
