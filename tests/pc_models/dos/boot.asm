; Boot sector of the tests' small DOS: loads the kernel behind it and starts it with the boot drive
; in DL.
        bits    16
        org     0x7C00
%include "layout.inc"

start:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     ss, ax
        mov     sp, 0x7C00
        sti
        cld
        mov     [boot_drive], dl
        mov     ax, KERNEL_SEGMENT
        mov     es, ax
        xor     bx, bx
        mov     ax, 1
.next:
        call    read_sector
        jc      .failed
        add     bx, 512
        inc     ax
        cmp     ax, KERNEL_SECTORS + 1
        jb      .next
        mov     dl, [boot_drive]
        jmp     KERNEL_SEGMENT:0

.failed:
        ; Said on the host's debug port, where the kernel reports too.
        mov     si, no_kernel
.say:
        lodsb
        test    al, al
        jz      .stop
        out     0xE9, al
        jmp     .say
.stop:
        cli
        hlt
        jmp     .stop

%include "floppy.inc"

boot_drive:     db 0
no_kernel:      db 1, "Fcannot read the kernel", 10, 0

        times   510 - ($ - $$) db 0
        dw      0xAA55
