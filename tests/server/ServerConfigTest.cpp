// The server's configuration file: every setting read, comments and blank
// lines skipped, and every mistake refused with the file and line named.
#include "server/ServerConfig.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using server::ServerConfig;

// The text mixes both comment marks, a blank line, spaces around the key and the "=", a setting
// written with no spaces and a CRLF line ending, so a pass shows that each of these forms is read.
TEST(ServerConfig, EverySettingIsRead) {
    ServerConfig c;
    std::string error;
    ASSERT_TRUE(server::readServerConfig("# a comment\n"
                                         "\n"
                                         "port = 30000\n"
                                         "  max_clients=500  \n"
                                         "; another comment\n"
                                         "max_clients_per_address = 4\n"
                                         "relay = off\n"
                                         "max_relays = 20\n"
                                         "messages_per_second = 5\n"
                                         "relay_datagrams_per_second = 300\r\n"
                                         "status_seconds = 2\n",
                                         "test.conf", c, error))
        << error;
    EXPECT_EQ(c.port, 30000);
    EXPECT_EQ(c.lobby.maxClients, 500);
    EXPECT_EQ(c.lobby.clientsPerAddress, 4);
    EXPECT_FALSE(c.relay.enabled);
    EXPECT_EQ(c.relay.maxMatches, 20);
    EXPECT_EQ(c.lobby.messagesPerSecond, 5);
    EXPECT_EQ(c.relay.datagramsPerSecond, 300);
    // burst is not set in the text, yet 600 is expected, which is twice the
    // relay_datagrams_per_second of 300.
    EXPECT_EQ(c.relay.burst, 600);
    // status_seconds is kept in milliseconds: 2 seconds read become 2000.
    EXPECT_EQ(c.statusMs, 2000);
}

TEST(ServerConfig, MistakesNameTheFileAndTheLine) {
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"port = 70000\n", "x.conf:1: port is a whole number from 0 to 65535, not \"70000\""},
        {"\nport = -1\n", "x.conf:2: port is a whole number from 0 to 65535, not \"-1\""},
        {"max_clients = 5000\n", "x.conf:1: max_clients is a whole number from 1 to 4000, not \"5000\""},
        {"max_clients = \n", "x.conf:1: max_clients is a whole number from 1 to 4000, not \"\""},
        {"max_clients = 12abc\n", "x.conf:1: max_clients is a whole number from 1 to 4000, not \"12abc\""},
        {"relay = maybe\n", "x.conf:1: relay is on or off, not \"maybe\""},
        {"speed = 3\n", "x.conf:1: unknown setting \"speed\""},
        {"port 24660\n", "x.conf:1: expected key = value"},
    };
    for (const Case &c : cases) {
        // A fresh config for every case, so whatever one case managed to read cannot carry into
        // the next.
        ServerConfig config;
        std::string error;
        EXPECT_FALSE(server::readServerConfig(c.text, "x.conf", config, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ServerConfig, AMissingOrHugeFileIsRefused) {
    ServerConfig c;
    std::string error;
    EXPECT_FALSE(server::loadServerConfig("/nonexistent/server.conf", c, error));
    EXPECT_NE(error.find("/nonexistent/server.conf"), std::string::npos);
    // mkstemp replaces the six X's in place and creates the file, so path names a new file.
    char path[] = "/tmp/jj-server-configXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // 70 KB of '#' would be a single comment line if it were read, so the refusal can only come
    // from the file's size; the message must name the 64 KB limit.
    std::string big(70 * 1024, '#');
    ASSERT_EQ(write(fd, big.data(), big.size()), static_cast<ssize_t>(big.size()));
    close(fd);
    EXPECT_FALSE(server::loadServerConfig(path, c, error));
    EXPECT_NE(error.find("64 KB"), std::string::npos);
    unlink(path);
}
