// Memory packfiles through Allegro's packfile vtable.
#include "frontend/MemoryPackfile.h"

#include <cstring>
#include <new>

namespace {
// The stream state behind a reader packfile: pos is the next byte to read and stays within
// 0..size. The packfile owns it, and readerClose deletes it when pack_fclose runs.
struct Reader {
    const unsigned char *data;
    long size;
    long pos;
};

int readerClose(void *u) {
    delete static_cast<Reader *>(u);
    return 0;
}

int readerGetc(void *u) {
    Reader *r = static_cast<Reader *>(u);
    return r->pos < r->size ? r->data[r->pos++] : EOF;
}

// Only pos steps back and c is not stored, so the byte read next is the one in memory. At the
// start nothing can be pushed back.
int readerUngetc(int c, void *u) {
    Reader *r = static_cast<Reader *>(u);
    if (r->pos == 0) {
        return EOF;
    }
    --r->pos;
    return c;
}

// Copies at most the bytes left. For example, with size 10, pos 8 and n 5, two bytes are copied
// and pos becomes 10; a later call copies nothing and answers 0.
long readerRead(void *p, long n, void *u) {
    Reader *r = static_cast<Reader *>(u);
    long left = r->size - r->pos;
    long count = n < left ? n : left;
    if (count <= 0) {
        return 0;
    }
    std::memcpy(p, r->data + r->pos, static_cast<size_t>(count));
    r->pos += count;
    return count;
}

int readerPutc(int, void *) {
    return EOF;
}

long readerWrite(const void *, long, void *) {
    return 0;
}

// Seeks forward from pos only and stops at the end. With size 10, pos 4 and offset 20, pos becomes
// 10 and the call still answers 0.
int readerSeek(void *u, int offset) {
    Reader *r = static_cast<Reader *>(u);
    if (offset < 0) {
        return -1;
    }
    long to = r->pos + offset;
    r->pos = to < r->size ? to : r->size;
    return 0;
}

int readerEof(void *u) {
    Reader *r = static_cast<Reader *>(u);
    return r->pos >= r->size;
}

int readerError(void *) {
    return 0;
}

int writerClose(void *) {
    return 0;
}

int writerGetc(void *) {
    return EOF;
}

int writerUngetc(int, void *) {
    return EOF;
}

long writerRead(void *, long, void *) {
    return 0;
}

// Appends the low byte of c. The string is not owned, so writerClose frees nothing.
int writerPutc(int c, void *u) {
    static_cast<std::string *>(u)->push_back(static_cast<char>(c & 0xFF));
    return c & 0xFF;
}

long writerWrite(const void *p, long n, void *u) {
    if (n <= 0) {
        return 0;
    }
    static_cast<std::string *>(u)->append(static_cast<const char *>(p), static_cast<size_t>(n));
    return n;
}

int writerSeek(void *, int) {
    return -1;
}

int writerEof(void *) {
    return 0;
}

int writerError(void *) {
    return 0;
}

// The entries are in the order of PACKFILE_VTABLE's fields: close, getc, ungetc, read, putc,
// write, seek, eof, error.
const PACKFILE_VTABLE READER = {readerClose, readerGetc, readerUngetc, readerRead, readerPutc,
                                readerWrite, readerSeek, readerEof,    readerError};
const PACKFILE_VTABLE WRITER = {writerClose, writerGetc, writerUngetc, writerRead, writerPutc,
                                writerWrite, writerSeek, writerEof,    writerError};
} // namespace

namespace memorypack {
PACKFILE *openReader(const void *data, long size) {
    // The nothrow new turns out-of-memory into a null result. If pack_fopen_vtable fails, no close
    // will ever run, so the Reader is freed here.
    Reader *r = new (std::nothrow) Reader{static_cast<const unsigned char *>(data), size, 0};
    if (!r) {
        return nullptr;
    }
    PACKFILE *f = pack_fopen_vtable(&READER, r);
    if (!f) {
        delete r;
    }
    return f;
}

PACKFILE *openWriter(std::string *out) {
    return out ? pack_fopen_vtable(&WRITER, out) : nullptr;
}
} // namespace memorypack
