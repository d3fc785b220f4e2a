// NetworkGame: the menu's "&Host network game" and "&Join network game".
//
// While a host waits it answers the queries of games looking on this
// network (UDP port 24651), so the Online window of a game on the same
// network lists it with its ping, and one click joins it.
// Hosting opens the configured UDP port (net_port, 24650 unless set) and
// shows "Waiting for a player..." with the hosted game's name and the port
// until a joiner of the same build has said hello; the host then plays on
// the left with the menu's Player 1. Joining reads "address" or
// "address:port" from the remote-host field, looks the name up on a thread
// of its own (so a slow resolver never freezes the window: the window keeps
// its Cancel button alive, and a lookup that takes longer than the answer
// time fails as an address not found), connects, and plays on the right
// with the menu's Player 2. Once the other side is there, both windows
// name it for a second (the joiner sees the hosted game's name and its
// player), and the game's name stays in the window title during the match. Every failure is a message box naming it (address not
// found, nobody answers within 10 s, the host is already playing, the two
// builds differ, the port is in use), and the menu comes back.
#pragma once

class Application;
class MainMenu;
class PlayerDatabase;

// True when a match was played (between the menu's players of `players`).
bool hostNetworkGame(Application &app, MainMenu &menu, PlayerDatabase &players);
bool joinNetworkGame(Application &app, MainMenu &menu, PlayerDatabase &players);
// The menu's "&Online games": the Online window (the game server's quick
// match, public and private games, room codes, the games found on the
// server and on this network), then the match it ends with, played by the
// menu's Player 1 on the side the server gives (or joined by address for a
// game on this network). True when a match was played.
bool playOnline(Application &app, MainMenu &menu, PlayerDatabase &players);
