// The save file's stream cipher: RC4 with the key schedule every stored file
// depends on (the key's last byte never enters it; see rc4.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/buffer.h"

// Enciphers (or deciphers: the same operation) `length` bytes of the buffer
// from `offset`, in place, clamped to the buffer. An empty key leaves the
// buffer unchanged. Returns the buffer.
eng::Buffer& rc4(eng::Buffer& buffer, std::string_view key, std::size_t offset, std::size_t length);

// Base64 of the enciphered UTF-8 bytes of the text.
std::string rc4_encode_string(std::string_view text, std::string_view key);
// The deciphered text up to the first zero byte or the end; empty when the
// base64 is damaged.
std::string rc4_decode_string(std::string_view base64, std::string_view key);
