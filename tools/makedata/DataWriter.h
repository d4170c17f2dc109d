#pragma once
// Writes the files of a game folder under one root, making folders as needed. Archives, maps and
// the message file are stored scrambled: the data addend subtracted from every byte, which the
// game's loaders add back.
#include <cstdint>
#include <string>
#include <vector>

class DataWriter {
  public:
    explicit DataWriter(std::string root) : root_(std::move(root)) {}

    // Each returns false (and notes the error) when the file or folder cannot be written.
    bool Folder(const std::string& relative);
    bool Plain(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool Scrambled(const std::string& relative, const std::vector<uint8_t>& bytes);

    static std::vector<uint8_t> Scramble(const std::vector<uint8_t>& bytes);

    // Notes a failure of a step that makes a file's contents.
    void Fail(const std::string& what);

    int FilesWritten() const { return filesWritten_; }
    bool Failed() const { return failed_; }
    const std::string& FirstError() const { return firstError_; }

  private:
    std::string root_;
    int filesWritten_ = 0;
    bool failed_ = false;
    std::string firstError_;
};
