; RELOC.EXE for the small DOS's own tests: an MZ executable whose code finds its data segment
; through a relocated word, as linkers make them. It writes its text through that segment and ends
; with the length of its command tail as exit status; given a tail that starts " /u" it first asks
; for a DOS function the small DOS does not serve (30h, the version).
        bits    16
        org     0

header:
        dw      'MZ'
        dw      (file_end - header) % 512
        dw      (file_end - header + 511) / 512
        dw      1                               ; relocations
        dw      (module - header) / 16
        dw      0x0010                          ; minimum beyond the module: the stack
        dw      0xFFFF                          ; maximum: all there is, as linkers ask by default
        dw      (file_end - module) / 16        ; SS, relative to the load segment
        dw      0x0100                          ; SP
        dw      0                               ; checksum
        dw      start - module                  ; IP
        dw      0                               ; CS
        dw      relocations - header
        dw      0
relocations:
        dw      data_segment_word - module, 0   ; where the word is: offset, segment
        align   16, db 0

module:
start:
        mov     ax, (data - module) / 16        ; the data segment, relocated by the loader
data_segment_word equ $ - 2
        mov     ds, ax
        mov     dx, greeting - data
        mov     ah, 0x09
        int     0x21
        mov     bl, [es:0x80]                   ; the tail's length, from the PSP
        cmp     word [es:0x82], '/u'
        jne     .done
        mov     ah, 0x30
        int     0x21
.done:
        mov     al, bl
        mov     ah, 0x4C
        int     0x21

        align   16, db 0
data:
greeting:
        db      "relocated data", 13, 10, "$"
        align   16, db 0
file_end:
