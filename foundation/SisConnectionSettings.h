#pragma once

#include <QString>

// The connection to the integration server, shared by all running instances of the
// program: address, user name, password and client (tenant) id. The first instance takes
// them from the settings store; it publishes them in the shared block "Kalmoro.sis"
// (guarded by the named mutex "Kalmoro.sis.mutex"), from which every later instance takes
// them while any instance runs. The password lives only in memory and in the block (which
// is owner-only): it is read from the settings store when a value is there, never written.
//
// Block layout (1564 bytes, little-endian): address, user name and password, each 260
// UTF-16 characters zero-terminated and zero-padded, at 0, 520 and 1040; the client id as
// a signed 32-bit integer at 1560.

extern QString g_strWebUrl;
extern QString g_strUserName;
extern QString g_strPassword;
extern int g_nClientId; // -1: no client

// Start-up: fills the four globals from the shared block when another instance has
// published it, else from the settings store (trailing "/" removed from the address) and
// then publishes them. A block whose last writer died while writing is not trusted: the
// settings store is read instead and the block written anew. Returns true.
bool LoadSisConnectionSettings();

// After a login or a change of client: publishes the globals in the block and writes
// address, user name and client id (never the password) to the settings store. False,
// after message 25785, when the settings key cannot be created, or after a box naming the
// file and the reason when the settings file cannot take the values; the block is written
// by then.
bool SaveSisConnectionSettings();

// Closes this instance's view of the shared block (a switch to a file pool leaves the
// server connection behind); the block lives on while another instance holds it.
void CloseSisConnectionBlock();
