// A write that has returned must survive the process dying at any instant after it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/sqlite_preference_store.h"
#include "platform/store/temp_folder.h"

namespace np {
namespace {

// Child side: write k<i> = i forever, acknowledging each write only after it returned.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ackFd) {
    std::string error;
    auto store = SqlitePreferenceStore::Open(path, &error);
    if (!store) _exit(3);
    for (int i = 0; i < 1000000; ++i) {
        store->SetInt("k" + std::to_string(i), i);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
    _exit(5);
}

// Reads one acknowledgement; false at end of stream.
bool ReadAck(int fd, int* value) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(value);
    while (got < sizeof *value) {
        ssize_t n = read(fd, bytes + got, sizeof *value - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(SqlitePreferenceStoreCrash, EveryAcknowledgedWriteSurvivesSigkill) {
    test::TempFolder folder;
    const std::string path = folder.File("prefs.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(path, fds[1]);
    }
    close(fds[1]);

    std::vector<int> acked;
    int value = 0;
    while (acked.size() < 200 && ReadAck(fds[0], &value)) acked.push_back(value);
    kill(child, SIGKILL);
    // Acknowledgements already in the pipe are writes that returned before the kill.
    while (ReadAck(fds[0], &value)) acked.push_back(value);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself with status " << status << " after " << acked.size()
        << " writes";
    ASSERT_GE(acked.size(), 200u);

    std::string error;
    auto store = SqlitePreferenceStore::Open(path, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->QuickCheck(), "ok");
    for (size_t i = 0; i < acked.size(); ++i) {
        ASSERT_EQ(acked[i], static_cast<int>(i));
        ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), static_cast<int>(i)) << "lost write " << i;
    }
    // At most the write in flight at the kill may have landed unacknowledged; nothing else.
    const size_t keys = store->Keys().size();
    EXPECT_GE(keys, acked.size());
    EXPECT_LE(keys, acked.size() + 1);
    RecordProperty("acknowledged_writes", static_cast<int>(acked.size()));
}

}  // namespace
}  // namespace np
