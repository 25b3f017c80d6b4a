// Program entry: DOS starts us with CS:IP and SS:SP from the executable's header and ES = DS = the PSP.
// Code, data and stack share one segment, so DS, ES and SS all become CS; compiled code relies on it.
        .code16
        .section .text.entry,"ax"
        .globl  _start
_start:
        // Only 8086 instructions until the processor is known to be an 80386 or later: FLAGS bits
        // 12 to 15 cannot be cleared on an 8086, and bits 12 to 14 cannot be set on a 286 in real
        // mode.
        pushf
        pop     %cx                     // the flags as found
        mov     %cx, %ax
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      not_a_386
        mov     %cx, %ax
        or      $0x7000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        push    %cx
        popf
        test    $0x7000, %ax
        jz      not_a_386

        cli
        mov     %cs, %ax
        mov     %ax, %ss
        movl    $__stack_top, %esp      // also clears the upper half the compiled code addresses with
        sti
        mov     %es, %bx                // the PSP, kept until the zero fill below is done
        mov     %ax, %ds
        mov     %ax, %es
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        mov     %bx, psp_segment
        calll   dos_main
        // dos_main ends the program itself; a return would be a fault, so stop the program here.
        movw    $0x4CFF, %ax
        int     $0x21

not_a_386:
        push    %cs
        pop     %ds
        mov     $needs_a_386, %dx
        mov     $0x09, %ah                // the text, up to its "$"
        int     $0x21
        mov     $0x4CFF, %ax
        int     $0x21

needs_a_386:
        .ascii  "This program needs an 80386 or later.\r\n$"
