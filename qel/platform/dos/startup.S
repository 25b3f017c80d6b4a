// Program entry: DOS starts us with CS:IP and SS:SP from the executable's header and ES = DS = the PSP.
// Code, data and stack share one segment, so DS, ES and SS all become CS; compiled code relies on it.
        .code16
        .section .text.entry,"ax"
        .globl  _start
_start:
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
